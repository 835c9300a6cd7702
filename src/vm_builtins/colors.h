// The colour argument of the drawing built-ins, read from a VmValue (the
// only colour rule that depends on the engine).
#pragma once

#include "runtime/window.h"
#include "vm/value.h"

namespace orlith::vm_builtins {

// A Color struct's components, unclamped: "r", "g" and "b" when they hold an
// Int (else 0), "a" when it holds an Int (else 255). Any value that is not a
// struct is opaque black; the struct's name plays no part.
runtime::ColorParts extract_color_from_vm_val(const VmValue& value);

}  // namespace orlith::vm_builtins
