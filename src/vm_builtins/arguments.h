// Reading built-in arguments: the conventions every family shares.
#pragma once

#include <cstddef>
#include <span>
#include <string>

#include "vm/value.h"

namespace orlith::vm_builtins {

// The text a built-in shows for a value: a String's own text, any other
// value's display.
inline std::string text_of(const VmValue& value) {
    if (value.is_string()) return std::string(value.as_string());
    return value.display();
}

// Argument `i`, or null when fewer were passed.
inline const VmValue* argument(std::span<VmValue> args, std::size_t i) {
    return i < args.size() ? &args[i] : nullptr;
}

}  // namespace orlith::vm_builtins
