// Reading built-in arguments: the lenient conventions every family shares.
// A missing argument, or one of another variant, gives the fallback.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "interpreter/value.h"
#include "runtime/numbers.h"

namespace orlith::interpreter {

// The text a built-in shows for a value: a String's own text, any other
// value's display.
inline std::string text_of(const Value& value) { return value.display(); }

inline std::string_view string_arg(std::span<Value> args, std::size_t i, std::string_view fallback = {}) {
    return i < args.size() && args[i].is_string() ? std::string_view(args[i].as_string()) : fallback;
}

inline std::int64_t int_arg(std::span<Value> args, std::size_t i, std::int64_t fallback = 0) {
    return i < args.size() && args[i].is_int() ? args[i].as_int() : fallback;
}

// A number: a Float as it is, an Int as the nearest double.
inline double number_arg(std::span<Value> args, std::size_t i, double fallback = 0.0) {
    if (i >= args.size()) return fallback;
    if (args[i].is_float()) return args[i].as_float();
    if (args[i].is_int()) return runtime::int_to_float(args[i].as_int());
    return fallback;
}

inline bool bool_arg(std::span<Value> args, std::size_t i, bool fallback = false) {
    return i < args.size() && args[i].is_bool() ? args[i].as_bool() : fallback;
}

// A new Array holding each text as a String.
inline Value string_array(std::vector<std::string> texts) {
    std::vector<Value> items;
    items.reserve(texts.size());
    for (std::string& text : texts) items.push_back(Value::make_string(std::move(text)));
    return Value::make_array(std::move(items));
}

}  // namespace orlith::interpreter
