// Equality of two values of the same non-aggregate tag (Int, Float, String,
// Bool, Function, Unit, Null): shared by the general equality and the map's
// key index, which must agree on it exactly.
#pragma once

#include "vm/value.h"

namespace orlith::vm::detail {

inline bool scalar_equal(const VmValue& a, const VmValue& b) noexcept {
    switch (a.tag()) {
        case VmTag::Int: return a.as_int() == b.as_int();
        case VmTag::Float: return a.as_float() == b.as_float();
        case VmTag::String: return a.object() == b.object() || a.as_string() == b.as_string();
        case VmTag::Bool: return a.as_bool() == b.as_bool();
        case VmTag::Function: return a.as_function() == b.as_function();
        default: return true;  // Unit, Null
    }
}

}  // namespace orlith::vm::detail
