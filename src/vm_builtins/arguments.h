// Reading built-in arguments: the conventions every family shares.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/numbers.h"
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

// The lenient readers: a missing argument, or one of another variant, gives
// the fallback. A text stays valid while `args` does.
inline std::string_view string_arg(std::span<VmValue> args, std::size_t i, std::string_view fallback = {}) {
    return i < args.size() && args[i].is_string() ? args[i].as_string() : fallback;
}

inline std::int64_t int_arg(std::span<VmValue> args, std::size_t i, std::int64_t fallback = 0) {
    return i < args.size() && args[i].is_int() ? args[i].as_int() : fallback;
}

// A number: a Float as it is, an Int as the nearest double.
inline double number_arg(std::span<VmValue> args, std::size_t i, double fallback = 0.0) {
    if (i >= args.size()) return fallback;
    if (args[i].is_float()) return args[i].as_float();
    if (args[i].is_int()) return runtime::int_to_float(args[i].as_int());
    return fallback;
}

// A new Array holding each text as a String.
inline VmValue string_array(const std::vector<std::string>& texts) {
    std::vector<VmValue> items;
    items.reserve(texts.size());
    for (const std::string& text : texts) items.push_back(VmValue::make_string(text));
    return VmValue::make_array(std::move(items));
}

}  // namespace orlith::vm_builtins
