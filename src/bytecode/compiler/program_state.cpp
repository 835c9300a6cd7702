/*
 * Adds constants through the pool while checking the operand width, and decides which callee names
 * compile to built-in calls.
 */
#include "bytecode/compiler/program_state.h"

#include <utility>

#include "builtins/builtins.h"
#include "bytecode/compiler/compile_messages.h"
#include "bytecode/compiler/compiler.h"

namespace orlith::compiler {

std::size_t ProgramState::constant(Constant c) {
    const std::size_t index = pool.add(std::move(c));
    // The constant stays in the pool and its index is still returned; only the first error is
    // kept.
    if (index >= Compiler::kMaxConstants) fail(messages::too_many_constants(place));
    return index;
}

bool ProgramState::is_builtin_call(std::string_view callee) const {
    // Extern-only built-ins are reached only through a declaration.
    if (builtins::called_by_name(callee)) return true;
    return externs.find(callee) != externs.end();
}

}  // namespace orlith::compiler
