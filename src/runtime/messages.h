// Failure messages of the checked built-ins served by this library. Both
// engines check argument counts and types themselves (values differ between
// them) and take the texts from here, so the wording exists once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace orlith::runtime::msg {

// "range"
std::string range_expects_int(std::string_view type);                        // one argument
std::string range_expects_ints(std::string_view type1, std::string_view type2);  // two arguments
std::string range_expects_three_ints();                                       // three arguments
std::string range_step_zero();
std::string range_argument_count(std::size_t count);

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
