/*
 * Builds the failure texts of the checked built-ins by concatenation, passing every built-in name
 * and type through quoted and writing counts with std::to_string. No function checks its input:
 * the texts it is given appear exactly as passed.
 */
#include "runtime/messages.h"

namespace orlith::runtime::msg {

// The text is inserted unchanged: a quote inside it is not escaped, and an empty text gives ''.
std::string quoted(std::string_view text) {
    std::string out = "'";
    out.append(text);
    out.push_back('\'');
    return out;
}

std::string range_expects_int(std::string_view type) { return "'range' expects Int, got " + quoted(type); }

std::string range_expects_ints(std::string_view type1, std::string_view type2) {
    // For types Int and Float this gives "'range' expects Ints, got ('Int', 'Float')".
    return "'range' expects Ints, got (" + quoted(type1) + ", " + quoted(type2) + ")";
}

std::string range_expects_three_ints() { return "'range' expects (Int, Int, Int)"; }
std::string range_step_zero() { return "'range' step cannot be zero"; }

// A count of 4 gives "'range' expects 1 to 3 arguments, got 4"; the count is whatever the caller
// passes, zero included.
std::string range_argument_count(std::size_t count) {
    return "'range' expects 1 to 3 arguments, got " + std::to_string(count);
}

std::string for_expects_iterable(std::string_view type) {
    return "'for' loop expects Array or String, found " + quoted(type);
}

std::string len_expects_argument() { return "'len' expects 1 argument"; }
std::string len_unsupported(std::string_view type) { return "'len' not supported for type " + quoted(type); }
std::string push_expects_arguments() { return "'push' expects 2 arguments: (array, element)"; }

std::string push_expects_array(std::string_view type) {
    return "'push' expects an Array as first argument, got " + quoted(type);
}

std::string array_new_expects_arguments() { return "'array_new' expects 2 arguments: (length, default_val)"; }

std::string array_new_length_type(std::string_view type) {
    return "'array_new' length must be Int, got " + quoted(type);
}

// The caller's built-in name leads the message, so map_has, map_get and map_remove share one
// wording, for example "'map_get' expects 2 arguments: (map, key)".
std::string map_expects_map_and_key(std::string_view builtin) {
    return quoted(builtin) + " expects 2 arguments: (map, key)";
}

std::string map_first_not_map(std::string_view builtin, std::string_view type) {
    return quoted(builtin) + " expects a Map as first argument, got " + quoted(type);
}

std::string map_expects_map(std::string_view builtin) { return quoted(builtin) + " expects 1 argument: (map)"; }

std::string map_not_map(std::string_view builtin, std::string_view type) {
    return quoted(builtin) + " expects a Map, got " + quoted(type);
}

// The count is written in decimal as an unsigned 64-bit value, for example "'array_new' cannot
// allocate 1000000 elements".
std::string cannot_allocate(std::string_view builtin, std::uint64_t count) {
    return quoted(builtin) + " cannot allocate " + std::to_string(count) + " elements";
}

std::string fs_expects_path(std::string_view builtin) { return quoted(builtin) + " expects 1 argument (path)"; }

std::string fs_expects_path_and_content(std::string_view builtin) {
    return quoted(builtin) + " expects 2 arguments: (path, content)";
}

std::string fs_path_type(std::string_view builtin, std::string_view type) {
    return quoted(builtin) + " path must be String, got " + quoted(type);
}

std::string fs_content_type(std::string_view builtin, std::string_view type) {
    return quoted(builtin) + " content must be String, got " + quoted(type);
}

std::string os_sleep_expects_ms() { return "'os_sleep_ms' expects 1 argument (ms)"; }
std::string os_sleep_ms_type(std::string_view type) { return "'os_sleep_ms' ms must be Int, got " + quoted(type); }

}  // namespace orlith::runtime::msg
