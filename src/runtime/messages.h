// Failure messages of the checked built-ins served by this library. Both
// engines check argument counts and types themselves (values differ between
// them) and take the texts from here, so the wording exists once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace orlith::runtime::msg {

// The text in single quotes, as messages name things: 'len'.
std::string quoted(std::string_view text);

// "range"
std::string range_expects_int(std::string_view type);                        // one argument
std::string range_expects_ints(std::string_view type1, std::string_view type2);  // two arguments
std::string range_expects_three_ints();                                       // three arguments
std::string range_step_zero();
std::string range_argument_count(std::size_t count);

// A `for` over a value that is neither a list nor a text.
std::string for_expects_iterable(std::string_view type);

// The collection built-ins. "push" and "array_push" both speak as 'push';
// the map built-ins name themselves: "map_has", "map_get", "map_remove" take
// (map, key), "map_keys" and "map_values" take (map).
std::string len_expects_argument();
std::string len_unsupported(std::string_view type);
std::string push_expects_arguments();
std::string push_expects_array(std::string_view type);
std::string array_new_expects_arguments();
std::string array_new_length_type(std::string_view type);
std::string map_expects_map_and_key(std::string_view builtin);
std::string map_first_not_map(std::string_view builtin, std::string_view type);
std::string map_expects_map(std::string_view builtin);
std::string map_not_map(std::string_view builtin, std::string_view type);

// Allocation failure of a built-in that builds `count` elements
// ("range", "array_new"): "'{}' cannot allocate {} elements".
std::string cannot_allocate(std::string_view builtin, std::uint64_t count);

// The strict file built-ins: "fs_read_to_string", "fs_file_exists",
// "fs_remove_file", "fs_create_dir", "fs_list_dir" take (path);
// "fs_write_to_string", "fs_append_to_string" take (path, content).
std::string fs_expects_path(std::string_view builtin);
std::string fs_expects_path_and_content(std::string_view builtin);
std::string fs_path_type(std::string_view builtin, std::string_view type);
std::string fs_content_type(std::string_view builtin, std::string_view type);

// "os_sleep_ms"
std::string os_sleep_expects_ms();
std::string os_sleep_ms_type(std::string_view type);

}  // namespace orlith::runtime::msg
