// Running a checked program on a caller's tree-walking interpreter as the
// test tools do: on a thread with a program-sized stack, an uncaught failure
// printed on standard error.
#pragma once

#include <cstdint>

#include "ast/ast.h"
#include "interpreter/interpreter.h"

namespace orlith::test {

// The low byte of the program's result; 1 when it fails or no thread starts.
std::uint8_t run_on_interpreter(Interpreter& interpreter, const Program& program);

}  // namespace orlith::test
