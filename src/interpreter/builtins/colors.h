// The colour argument of the drawing built-ins, read from an interpreter
// value (the only colour rule that depends on the engine).
#pragma once

#include "interpreter/value.h"
#include "runtime/window.h"

namespace orlith::interpreter {

// A colour struct's components, unclamped: "r", "g" and "b" when they hold
// an Int (else 0), "a" when it holds an Int (else 255). Any value that is not
// a struct instance is opaque black; the struct's name plays no part.
runtime::ColorParts extract_color_from_val(const Value& value);

}  // namespace orlith::interpreter
