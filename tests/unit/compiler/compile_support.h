// Shared helpers of the compiler tests: parse a source text, compile it, and
// show code as one readable line per instruction.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "ast/ast.h"
#include "parse_source.h"
#include "bytecode/program.h"

namespace orlith::test {


// Compiles the source; a compile error fails the calling test and gives an
// empty program.
BytecodeProgram compile_ok(std::string_view source);

// The compile error of the source; "" (and a test failure) when it compiles.
std::string compile_error(std::string_view source);
std::string compile_error(const Program& program);

// One line per instruction: the mnemonic, then its operands. A constant
// operand shows the constant ("1", "2.5", "\"x\"", "<fn f/2>", "<struct P>"),
// a slot or count its number, a jump "@" and its target offset.
std::vector<std::string> listing(const std::vector<std::uint8_t>& code, const std::vector<Constant>& pool);

// The code of the pool's Function constant named `name` (fails the test when absent).
const FunctionProto& function_named(const BytecodeProgram& program, std::string_view name);

// The listing of a function's code.
std::vector<std::string> function_listing(const BytecodeProgram& program, std::string_view name);

// Program builders for inputs too large to write as text.
Expr int_literal(std::int64_t value);
Expr bool_literal(bool value);
Expr identifier(std::string name);
Stmt expr_statement(Expr expression);
Item function_item(std::string name, std::vector<Stmt> body, std::size_t parameter_count = 0);

}  // namespace orlith::test
