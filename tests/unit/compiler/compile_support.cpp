#include "compile_support.h"

#include <gtest/gtest.h>

#include "bytecode/compiler/compiler.h"
#include "bytecode/instruction.h"
#include "lexer/lexer.h"
#include "parser/parser.h"

namespace orlith::test {

Program parse(std::string_view source) {
    auto tokens = Lexer(std::string(source)).tokenize();
    if (!tokens) {
        ADD_FAILURE() << tokens.error().to_string();
        return {};
    }
    auto program = Parser(std::move(tokens).value()).parse_program();
    if (!program) {
        ADD_FAILURE() << program.error().to_string();
        return {};
    }
    return std::move(program).value();
}

BytecodeProgram compile_ok(std::string_view source) {
    auto result = Compiler().compile_program(parse(source));
    if (!result) {
        ADD_FAILURE() << "compile error: " << result.error();
        return {};
    }
    return std::move(result).value();
}

std::string compile_error(const Program& program) {
    auto result = Compiler().compile_program(program);
    if (result) {
        ADD_FAILURE() << "compiled without error";
        return "";
    }
    return result.error();
}

std::string compile_error(std::string_view source) { return compile_error(parse(source)); }

namespace {

std::string show_constant(const std::vector<Constant>& pool, std::uint32_t index) {
    if (index >= pool.size()) return "<bad index " + std::to_string(index) + ">";
    const Constant& c = pool[index];
    switch (c.tag()) {
        case Constant::Tag::Int: return std::to_string(*c.as_int());
        case Constant::Tag::Float: {
            std::string text = std::to_string(*c.as_float());
            return text + "f";
        }
        case Constant::Tag::String: return "\"" + *c.as_string() + "\"";
        case Constant::Tag::Bool: return *c.as_bool() ? "true" : "false";
        case Constant::Tag::Unit: return "()";
        case Constant::Tag::Function:
            return "<fn " + c.as_function()->name + "/" + std::to_string(c.as_function()->arity) + ">";
        case Constant::Tag::StructDef: return "<struct " + c.as_struct_def()->name + ">";
    }
    return "?";
}

bool constant_operand(Opcode op) {
    switch (op) {
        case Opcode::LoadConst:
        case Opcode::LoadGlobal:
        case Opcode::StoreGlobal:
        case Opcode::DefineGlobal:
        case Opcode::MakeStruct:
        case Opcode::GetField:
        case Opcode::SetField:
        case Opcode::CallBuiltin: return true;
        default: return false;
    }
}

}  // namespace

std::vector<std::string> listing(const std::vector<std::uint8_t>& code, const std::vector<Constant>& pool) {
    std::vector<std::string> lines;
    std::size_t offset = 0;
    while (offset < code.size()) {
        const auto d = bytecode::decode_instruction(code, offset);
        if (!d.op || d.truncated) {
            lines.push_back("<bad byte " + std::to_string(d.byte) + ">");
            break;
        }
        std::string line(bytecode::opcode_name(*d.op));
        const OperandLayout layout = bytecode::operand_layout(*d.op);
        if (constant_operand(*d.op)) {
            line += " " + show_constant(pool, d.a);
        } else if (layout == OperandLayout::U32) {
            line += " @" + std::to_string(d.a);
        } else if (layout != OperandLayout::None) {
            line += " " + std::to_string(d.a);
        }
        if (layout == OperandLayout::U16U8) line += " " + std::to_string(d.b);
        lines.push_back(std::move(line));
        offset += d.length;
    }
    return lines;
}

const FunctionProto& function_named(const BytecodeProgram& program, std::string_view name) {
    static const FunctionProto missing;
    for (const Constant& c : program.constants) {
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
        fn.params.push_back(Param{"p" + std::to_string(i), TypeAnnotation{"Int", {}, Span{}}, Span{}});
    }
    fn.body.statements = std::move(body);
    return Item{std::move(fn)};
}

}  // namespace orlith::test
