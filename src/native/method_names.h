// The function a method call runs: the built-in for a String or a Map, by
// the method's name, and the program's own for a struct.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "semantics/type_checker.h"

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
