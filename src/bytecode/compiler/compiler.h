// The bytecode compiler: a loaded, type-checked Program to a BytecodeProgram.
//
//   Compiler compiler;
//   Result<BytecodeProgram> image = compiler.compile_program(program);
//   if (!image) ... "Bytecode compilation error: " + image.error()
//
// The compiler type-checks the program again on a checker of its own (and
// ignores the outcome: callers report type errors before compiling), so it
// can ask for the static type of any expression while it emits code: method
// calls on texts, lists and maps become built-in calls, struct methods calls
// of the function the checker resolved.
//
// The layout of the produced program: one LoadConst/DefineGlobal pair per
// function and struct in source order, the top-level statements, the call of
// `main` (or PushUnit when there is none), Halt.
#pragma once

#include <cstddef>

#include "ast/ast.h"
#include "bytecode/program.h"
#include "common/result.h"

namespace orlith {

class Compiler {
public:
    // What one program may hold: the widths of the instruction operands.
    static constexpr std::size_t kMaxConstants = 65536;  // u16 constant index
    static constexpr std::size_t kMaxLocals = 65536;     // u16 slot per function
    static constexpr std::size_t kMaxElements = 65535;   // u16 literal element count
    static constexpr std::size_t kMaxArguments = 255;    // u8 argument count
    static constexpr std::size_t kMaxParameters = 65535; // u16 arity / field count in the image

    Compiler() = default;

    // Compiles the whole program. The error texts are "'break' outside loop",
    // "'continue' outside loop", and the messages for a program that does not
    // fit the operand widths above (too many constants, locals, literal
    // elements, arguments or parameters); the first one found ends the compile.
    // Each call compiles from a fresh state, so a Compiler may be reused.
    Result<BytecodeProgram> compile_program(const Program& program);
};

}  // namespace orlith
