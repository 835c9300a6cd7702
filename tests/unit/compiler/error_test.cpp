// Compile errors: break and continue outside a loop, and programs that do
// not fit the instruction operands.
#include <gtest/gtest.h>

#include "bytecode/compiler/compiler.h"
#include "compile_support.h"

namespace orlith::test {
namespace {

// The name becomes the gtest case name, so it must be unique and usable as an identifier. The
// message is compared whole against the compile error.
struct ErrorCase {
    const char* name;
    const char* source;
    const char* message;
};

class LoopControlErrors : public testing::TestWithParam<ErrorCase> {};

// When a source compiles, compile_error already fails the test, and the comparison of "" with the
// message fails a second time.
TEST_P(LoopControlErrors, FailTheCompile) { EXPECT_EQ(compile_error(GetParam().source), GetParam().message); }

INSTANTIATE_TEST_SUITE_P(
    Cases, LoopControlErrors,
    testing::Values(
        ErrorCase{"BreakAtTopLevel", "break\n", "'break' outside loop"},
        ErrorCase{"ContinueAtTopLevel", "let a = 1\ncontinue\n", "'continue' outside loop"},
        ErrorCase{"BreakInAnIfBlock", "if true:\n    break\n", "'break' outside loop"},
        // A function called from a loop has no loop of its own.
        ErrorCase{"BreakInAFunctionCalledFromALoop", "fn f():\n    break\nwhile true:\n    f()\n",
                  "'break' outside loop"},
        ErrorCase{"ContinueInATryBlockOfAFunction", "fn f():\n    try:\n        continue\n    catch:\n        return\n",
                  "'continue' outside loop"},
        // Function bodies compile before the top-level statements.
        ErrorCase{"FirstErrorWins", "break\nfn f():\n    continue\n", "'continue' outside loop"}),
    [](const testing::TestParamInfo<ErrorCase>& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- operand limits

Program top_level_program(std::vector<Stmt> statements) {
    // Each statement becomes its own top-level item, in the given order.
    Program program;
    for (Stmt& statement : statements) program.items.push_back(Item{std::move(statement)});
    return program;
}

// Only success or failure is kept; the error text is dropped.
bool compiles(const Program& program) { return static_cast<bool>(Compiler().compile_program(program)); }

// true compiles to PushTrue and takes no pool entry, so these elements test element and argument
// counts without nearing the constant limit.
std::vector<Expr> trues(std::size_t count) {
    std::vector<Expr> elements;
    elements.reserve(count);
    for (std::size_t i = 0; i < count; ++i) elements.push_back(bool_literal(true));
    return elements;
}

Program constants_program(std::size_t distinct) {
    std::vector<Stmt> statements;
    // Every statement is a different Int and takes one pool entry. With 65537 statements, the last
    // one, value 65536, is the one that finds no room.
    for (std::size_t i = 0; i < distinct; ++i) statements.push_back(expr_statement(int_literal(static_cast<std::int64_t>(i))));
    return top_level_program(std::move(statements));
}

TEST(OperandLimits, ConstantPoolHoldsAtMost65536Entries) {
    EXPECT_TRUE(compiles(constants_program(65536)));
    // The bound is inclusive: 65536 distinct constants compile, and one more fails.
    EXPECT_EQ(compile_error(constants_program(65537)), "Too many constants at 1:1: a program can hold at most 65536");
}

// A list of `count` distinct Ints from `first` on line `line`, each element
// at its own column.
Stmt numbers_on_line(std::uint64_t line, std::int64_t first, std::size_t count) {
    std::vector<Expr> elements;
    for (std::size_t i = 0; i < count; ++i) {
        // Columns start at 1, so element i sits at column i + 1.
        const std::uint64_t column = i + 1;
        elements.push_back(Expr{Literal::make_int(first + static_cast<std::int64_t>(i)), Span{line, column, line, column}});
    }
    return Stmt{ExprStmt{Expr{ListExpr{std::move(elements)}, Span{line, 1, line, 1}}}, Span{line, 1, line, 1}};
}

// Each distinct constant of a literal counts; the one that finds no room
// is refused at its place, as the other limits are.
TEST(OperandLimits, TheConstantThatFindsNoRoomIsRefusedAtItsPlace) {
    std::vector<Stmt> statements;
    statements.push_back(numbers_on_line(1, 0, 40000));
    statements.push_back(numbers_on_line(2, 40000, 40000));
    EXPECT_EQ(compile_error(top_level_program(std::move(statements))),
              "Too many constants at 2:25537: a program can hold at most 65536");
    // The same constants again take no more room.
    std::vector<Stmt> repeated;
    repeated.push_back(numbers_on_line(1, 0, 40000));
    repeated.push_back(numbers_on_line(2, 0, 40000));
    EXPECT_TRUE(compiles(top_level_program(std::move(repeated))));
}

Program locals_program(std::size_t count) {
    std::vector<Stmt> body;
    for (std::size_t i = 0; i < count; ++i) {
        // Each let declares a new local v0, v1, ... of f, which has no parameters. Its true value
        // takes no constant, so only the slot count grows.
        body.push_back(Stmt{LetStmt{"v" + std::to_string(i), std::nullopt, bool_literal(true)}, Span{}});
    }
    Program program;
    program.items.push_back(function_item("f", std::move(body)));
    return program;
}

TEST(OperandLimits, AFunctionHoldsAtMost65536LocalSlots) {
    EXPECT_TRUE(compiles(locals_program(65536)));
    // 65536 lets fit; the 65537th fails, and the message names the function.
    EXPECT_EQ(compile_error(locals_program(65537)), "Too many local variables in function 'f': at most 65536 slots");
}

Program literal_program(ExprKind kind, std::size_t count) {
    // The span 3:7 is the place the element errors report. The empty ListExpr is a placeholder
    // that is replaced for all three kinds.
    Expr literal{ListExpr{}, Span{3, 7, 3, 9}};
    if (kind == ExprKind::List) literal.node = ListExpr{trues(count)};
    if (kind == ExprKind::Tuple) literal.node = TupleExpr{trues(count)};
    if (kind == ExprKind::Map) {
        MapExpr map;
        // Each entry is a true key and a false value. 65535 entries push twice as many values, yet
        // still compile, because entries are counted, not values.
        for (std::size_t i = 0; i < count; ++i) map.entries.push_back(MapEntry{bool_literal(true), bool_literal(false), Span{}});
        literal.node = std::move(map);
    }
    std::vector<Stmt> statements;
    statements.push_back(expr_statement(std::move(literal)));
    return top_level_program(std::move(statements));
}

TEST(OperandLimits, LiteralsHoldAtMost65535Elements) {
    EXPECT_TRUE(compiles(literal_program(ExprKind::List, 65535)));
    EXPECT_EQ(compile_error(literal_program(ExprKind::List, 65536)),
              "Too many elements in list literal at 3:7: 65536 (at most 65535)");
    EXPECT_TRUE(compiles(literal_program(ExprKind::Tuple, 65535)));
    EXPECT_EQ(compile_error(literal_program(ExprKind::Tuple, 65536)),
              "Too many elements in tuple literal at 3:7: 65536 (at most 65535)");
    EXPECT_TRUE(compiles(literal_program(ExprKind::Map, 65535)));
    EXPECT_EQ(compile_error(literal_program(ExprKind::Map, 65536)),
              "Too many entries in map literal at 3:7: 65536 (at most 65535)");
}

Program call_program(Expr callee, std::size_t arguments) {
    // The call's span 2:4 is the place the argument errors report.
    Expr call{CallExpr{make_expr(std::move(callee)), trues(arguments)}, Span{2, 4, 2, 9}};
    std::vector<Stmt> statements;
    statements.push_back(expr_statement(std::move(call)));
    return top_level_program(std::move(statements));
}

Expr method(std::string name) {
    // A member read on the Int 1. With no method of that name to resolve to, it is read as a field
    // and called with only the listed arguments.
    return Expr{MemberExpr{make_expr(int_literal(1)), std::move(name)}, Span{}};
}

TEST(OperandLimits, ACallPassesAtMost255Arguments) {
    EXPECT_TRUE(compiles(call_program(identifier("user_fn"), 255)));
    EXPECT_EQ(compile_error(call_program(identifier("user_fn"), 256)),
              "Too many arguments in call at 2:4: 256 (at most 255)");
    EXPECT_TRUE(compiles(call_program(identifier("print"), 255)));
    EXPECT_EQ(compile_error(call_program(identifier("print"), 256)),
              "Too many arguments in call at 2:4: 256 (at most 255)");
    // In method form the receiver is the first argument.
    EXPECT_TRUE(compiles(call_program(method("anything"), 255)));  // member read as callee: 255 arguments
    // contains on a String receiver compiles as a built-in call with the receiver added, so 255
    // written arguments become 256, one over the limit.
    Program text_method = call_program(Expr{MemberExpr{make_expr(Expr{Literal::make_string("t"), Span{}}), "contains"}, Span{}}, 255);
    EXPECT_EQ(compile_error(text_method), "Too many arguments in call at 2:4: 256 (at most 255)");
}

TEST(OperandLimits, DeclarationsFitTheImageCounts) {
    Program too_many_params;
    // An empty body with 65536 Int parameters. The parameter limit is reported before anything
    // else about the function.
    too_many_params.items.push_back(function_item("wide", {}, 65536));
    EXPECT_EQ(compile_error(too_many_params), "Function 'wide' has too many parameters: 65536 (at most 65535)");

    StructDecl wide{"Wide", {}, Span{}};
    // One more field than the struct limit allows; the message names the struct.
    for (int i = 0; i < 65536; ++i) {
        wide.fields.push_back(Param{"f" + std::to_string(i), TypeAnnotation{"Int", {}, Span{}}, Span{}});
    }
    Program too_many_fields;
    too_many_fields.items.push_back(Item{std::move(wide)});
    EXPECT_EQ(compile_error(too_many_fields), "Struct 'Wide' has too many fields: 65536 (at most 65535)");
}

}  // namespace
}  // namespace orlith::test
