// The built-in a method call on a String or a Map runs, by the method's name.
#pragma once

#include <string_view>

namespace orlith::native {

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

}  // namespace orlith::native
