// Reading the drawing built-ins' colour arguments from interpreter values.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "interpreter/value.h"
#include "runtime/window.h"

namespace orlith::interpreter {

// A colour struct's components, unclamped: "r", "g" and "b" when they hold
// an Int (else 0), "a" when it holds an Int (else 255). Any value that is not
// a struct instance is opaque black; the struct's name plays no part.
runtime::ColorParts extract_color_from_val(const Value& value);

// Argument `i` as colour components; missing is opaque black.
runtime::ColorParts color_parts_arg(std::span<Value> args, std::size_t i);

// Argument `i` as a packed 0xAARRGGBB colour.
std::uint32_t color_arg(std::span<Value> args, std::size_t i);

// Arguments i, i + 1, i + 2 as red, green and blue (0 when missing), opaque.
std::uint32_t rgb_args(std::span<Value> args, std::size_t i);

}  // namespace orlith::interpreter
