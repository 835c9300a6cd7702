// The stages of the run, check and build commands. Each stage prints its own
// failure on standard error and returns nothing, so a command stops at the
// first stage that fails with status 1.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "ast/ast.h"
#include "bytecode/program.h"

namespace orlith {
class OrlithVM;
}

namespace orlith::cli {

// Loads the source file with its includes and type-checks it.
std::optional<Program> load_and_check(std::string_view path);

// Compiles a checked program to bytecode.
std::optional<BytecodeProgram> compile(const Program& program);

// Runs a compiled program on a new machine. The status is the low byte of
// the Int the run ends with; a failure is printed and gives 1.
std::uint8_t run_on_vm(const BytecodeProgram& program);

// The same on a machine the caller made (and may inspect afterwards).
std::uint8_t run_on_machine(OrlithVM& vm, const BytecodeProgram& program);

}  // namespace orlith::cli
