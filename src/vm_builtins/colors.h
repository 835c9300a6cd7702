// Reading the drawing built-ins' colour arguments from VmValues.
#pragma once

#include <cstddef>
#include <span>

#include "runtime/window.h"
#include "vm/value.h"

namespace orlith::vm_builtins {

// A Color struct's components, unclamped: "r", "g" and "b" when they hold an
// Int (else 0), "a" when it holds an Int (else 255). Any value that is not a
// struct is opaque black; the struct's name plays no part.
runtime::ColorParts extract_color_from_vm_val(const VmValue& value);

// Argument `i` as colour components; missing is opaque black.
runtime::ColorParts color_parts_arg(std::span<VmValue> args, std::size_t i);

// Argument `i` as a packed 0xAARRGGBB colour.
std::uint32_t color_arg(std::span<VmValue> args, std::size_t i);

// Arguments i, i + 1, i + 2 as red, green and blue (0 when missing), opaque.
std::uint32_t rgb_args(std::span<VmValue> args, std::size_t i);

// A Bool argument, or the fallback.
bool bool_arg(std::span<VmValue> args, std::size_t i, bool fallback);

}  // namespace orlith::vm_builtins
