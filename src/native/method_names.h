// The function a method call runs: the built-in for a String or a Map, by
// the method's name, and the program's own for a struct.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "semantics/type_checker.h"

namespace orlith::native {

// Built-ins that only compute their result from their arguments.
inline constexpr std::string_view kPureBuiltins[] = {
    "len", "range", "array_new", "to_int", "to_float", "sin", "cos", "tan", "sqrt", "math_floor", "math_ceil",
    "math_round", "math_atan2", "str_contains", "str_ends_with", "str_index_of", "str_replace", "str_split",
    "str_starts_with", "str_substring", "str_to_lower", "str_to_upper", "str_trim", "map_get", "map_has",
    "map_keys", "map_values", "json_get_bool", "json_get_float", "json_get_int", "json_get_str", "json_get_type",
    "json_is_valid", "json_stringify_bool", "json_stringify_float", "json_stringify_int", "json_stringify_str",
    "net_url_encode", "net_url_decode", "line_sep", "path_sep", "os_name", "os_arch", "os_family"};

// Methods of strings and maps that only compute their result.
inline constexpr std::string_view kPureMethods[] = {
    "len",      "length",    "trim",        "split", "replace", "to_upper", "to_lower", "contains", "index_of",
    "ends_with", "substring", "starts_with", "get",   "has",     "keys",     "values",   "size"};

// Built-ins whose text result is natively always a copy: it never shares
// its arguments' bytes, and it lies in a block of its own (or in none), so
// that it can be given back once nothing keeps it.
inline constexpr std::string_view kCopyingBuiltins[] = {"str_substring", "str_trim"};

template <std::size_t N>
constexpr bool listed(const std::string_view (&names)[N], std::string_view name) {
    for (std::string_view n : names)
        if (n == name) return true;
    return false;
}

inline std::string_view string_method(std::string_view m) {
    if (m == "trim") return "str_trim";
    if (m == "split") return "str_split";
    if (m == "replace") return "str_replace";
    if (m == "to_upper") return "str_to_upper";
    if (m == "to_lower") return "str_to_lower";
    if (m == "contains") return "str_contains";
    if (m == "index_of") return "str_index_of";
    if (m == "ends_with") return "str_ends_with";
    if (m == "substring") return "str_substring";
    if (m == "starts_with") return "str_starts_with";
    return m;
}

inline std::string_view map_method(std::string_view m) {
    if (m == "get") return "map_get";
    if (m == "has" || m == "contains") return "map_has";
    if (m == "keys") return "map_keys";
    if (m == "values") return "map_values";
    return m;
}

// The program's function that `object.m(...)` on a struct runs, as the
// checker takes it: S_m, or m alone where S_m does not fit; "S_m" when
// neither is one of `functions` (a call the native check refuses).
template <typename Functions>
std::string struct_method_function(const TypeChecker& checker, const Type& object, std::string_view m,
                                   const Functions& functions) {
    std::optional<std::string> target = checker.struct_method_target(object, m);
    if (target && functions.contains(*target)) return std::move(*target);
    return object.struct_name() + "_" + std::string(m);
}

}  // namespace orlith::native
