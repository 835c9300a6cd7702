/*
 * Compiles source texts or prebuilt syntax trees, giving each call its own Compiler. An unexpected
 * outcome is reported through ADD_FAILURE, so the test keeps running against an empty program or
 * an empty message. The disassembler's text is reparsed into compact lines, which tests compare as
 * whole vectors. function_listing finds a function in the constant pool by name and lists its code
 * against that same pool. The AST builders give every node an empty Span, for programs built in
 * code rather than parsed.
 */
#include "compile_support.h"

#include <gtest/gtest.h>

#include <sstream>

#include "bytecode/compiler/compiler.h"
#include "bytecode/instruction.h"

namespace orlith::test {

BytecodeProgram compile_ok(std::string_view source) {
    auto result = Compiler().compile_program(parse(source));
    if (!result) {
        // ADD_FAILURE is non-fatal, so the caller goes on with a default-constructed program and
        // its checks fail against that.
        ADD_FAILURE() << "compile error: " << result.error();
        return {};
    }
    return std::move(result).value();
}

std::string compile_error(const Program& program) {
    auto result = Compiler().compile_program(program);
    // Here success is the failure. The returned "" then also fails any EXPECT_EQ against the
    // expected message.
    if (result) {
        ADD_FAILURE() << "compiled without error";
        return "";
    }
    return result.error();
}

std::string compile_error(std::string_view source) { return compile_error(parse(source)); }

std::vector<std::string> listing(const std::vector<std::uint8_t>& code, const std::vector<Constant>& pool) {
    // Rewrites the disassembler's "0012 CallBuiltin 5 1 ; \"len\"" as
    // "CallBuiltin \"len\" 1", and "0007 Jump 21" as "Jump @21".
    std::vector<std::string> lines;
    std::istringstream text(bytecode::disassemble(code, &pool));
    for (std::string line; std::getline(text, line);) {
        std::string constant;
        // The constant's text is cut off before the words are split, so a quoted string containing
        // spaces stays whole.
        if (auto mark = line.find(" ; "); mark != std::string::npos) {
            constant = line.substr(mark + 3);
            line.resize(mark);
        }
        std::istringstream words(line);
        std::string offset, mnemonic, a, b;
        // Fields with no word stay empty. For example, "0040 Return" leaves a and b empty and
        // shows only "Return".
        words >> offset >> mnemonic >> a >> b;
        // Only these four mnemonics print their first operand with "@". Every other first operand
        // is printed as a plain number.
        const bool jump = mnemonic == "Jump" || mnemonic == "JumpIfFalse" || mnemonic == "JumpIfTrue" ||
                          mnemonic == "SetupTry";
        std::string shown = mnemonic;
        // A constant's text takes the place of the pool index a, while b, such as a call's
        // argument count, is appended either way.
        if (!constant.empty()) {
            shown += " " + constant;
        } else if (!a.empty()) {
            shown += (jump ? " @" : " ") + a;
        }
        if (!b.empty()) shown += " " + b;
        lines.push_back(std::move(shown));
    }
    return lines;
}

const FunctionProto& function_named(const BytecodeProgram& program, std::string_view name) {
    // Returned when no function matches, so the caller gets a valid reference with empty code and
    // an empty listing.
    static const FunctionProto missing;
    for (const Constant& c : program.constants) {
        // The first Function constant with a matching name wins. Every other kind of constant is
        // skipped.
        if (const auto* fn = c.as_function(); fn && fn->name == name) return *fn;
    }
    ADD_FAILURE() << "no function " << name;
    return missing;
}

std::vector<std::string> function_listing(const BytecodeProgram& program, std::string_view name) {
    return listing(function_named(program, name).code, program.constants);
}

Expr int_literal(std::int64_t value) { return Expr{Literal::make_int(value), Span{}}; }
Expr bool_literal(bool value) { return Expr{Literal::make_bool(value), Span{}}; }
Expr identifier(std::string name) { return Expr{IdentifierExpr{std::move(name)}, Span{}}; }
Stmt expr_statement(Expr expression) { return Stmt{ExprStmt{std::move(expression)}, Span{}}; }

Item function_item(std::string name, std::vector<Stmt> body, std::size_t parameter_count) {
    FunctionDecl fn;
    fn.name = std::move(name);
    for (std::size_t i = 0; i < parameter_count; ++i) {
        // Parameters are named p0, p1, ... and are all annotated Int. Only their count matters to
        // the tests.
        fn.params.push_back(Param{"p" + std::to_string(i), TypeAnnotation{"Int", {}, Span{}}, Span{}});
    }
    fn.body.statements = std::move(body);
    return Item{std::move(fn)};
}

}  // namespace orlith::test
