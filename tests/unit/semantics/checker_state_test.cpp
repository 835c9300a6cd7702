// The checker as a value and as a type oracle: scopes, copies, state after
// checking, and the limits that keep checking off deep recursion.
#include <gtest/gtest.h>

#include <string>

#include "check_support.h"
#include "lexer/lexer.h"
#include "parser/parser.h"

namespace orlith {
namespace {

// A fresh checker already holds one scope, the global one, and has no structs, no enclosing return
// type and no open loop.
TEST(CheckerState, NewCheckerStartsEmpty) {
    TypeChecker checker;
    EXPECT_EQ(checker.scope_count(), 1u);
    EXPECT_EQ(checker.struct_count(), 0u);
    EXPECT_FALSE(checker.current_return_type().has_value());
    EXPECT_EQ(checker.loop_depth(), 0u);
}

// The lexer lets no control character into a name, but a tree may come from
// elsewhere: a name in a message is escaped, so it cannot steer a terminal.
TEST(CheckerState, NamesInMessagesAreEscaped) {
    TypeChecker checker;
    const Expr name{IdentifierExpr{"a\x1b]0;PWNED\x07"}, Span::at(1, 1)};
    const auto type = checker.check_expr(name);
    ASSERT_FALSE(type);
    EXPECT_EQ(type.error().message, "Undefined variable 'a\\u001b]0;PWNED\\u0007'");
}

TEST(CheckerState, ScopesShadowAndNeverLoseTheGlobalOne) {
    TypeChecker checker;
    checker.define_variable("x", Type::Int());
    checker.enter_scope();
    EXPECT_EQ(checker.lookup_variable("x"), Type::Int());
    checker.define_variable("x", Type::String());
    checker.define_variable("x", Type::Float());  // replaces within the scope
    EXPECT_EQ(checker.lookup_variable("x"), Type::Float());
    checker.exit_scope();
    EXPECT_EQ(checker.lookup_variable("x"), Type::Int());
    // Exiting twice more than entered still leaves the global scope: the count stays 1 and the
    // global x is still found.
    checker.exit_scope();
    checker.exit_scope();
    EXPECT_EQ(checker.scope_count(), 1u);
    EXPECT_EQ(checker.lookup_variable("x"), Type::Int());
    // Functions are not variables.
    EXPECT_FALSE(checker.lookup_variable("sin").has_value());
}

TEST(CheckerState, AfterSuccessOnlyTopLevelVariablesRemain) {
    TypeChecker checker;
    ASSERT_TRUE(
        checker.check_program(test::parse("struct P:\n    x: Int\nlet top = 1\nif true:\n    let "
                                                  "inner = 2\nfn f(a: Int) -> Int:\n    let local = a\n"
                                                  "    return local\nwhile false:\n    let w = 1\n")));
    // Names from the if body, the while body, the function body and its parameter are gone after
    // the check, while top and the struct remain.
    EXPECT_EQ(checker.scope_count(), 1u);
    EXPECT_EQ(checker.lookup_variable("top"), Type::Int());
    EXPECT_FALSE(checker.lookup_variable("inner").has_value());
    EXPECT_FALSE(checker.lookup_variable("local").has_value());
    EXPECT_FALSE(checker.lookup_variable("a").has_value());
    EXPECT_FALSE(checker.current_return_type().has_value());
    EXPECT_EQ(checker.loop_depth(), 0u);
    EXPECT_EQ(checker.struct_count(), 1u);
    EXPECT_EQ(checker.function_count(), 187u + 2u);
    EXPECT_FALSE(checker.function("f")->builtin);
}

TEST(CheckerState, CheckingTwiceFailsAtTheFirstDeclaration) {
    Program program = test::parse("fn f() -> Int:\n    return 1\n");
    TypeChecker checker;
    ASSERT_TRUE(checker.check_program(program));
    // The second pass over the same program finds f already registered, so it fails at the first
    // declaration and cites the span recorded by the first pass.
    auto again = checker.check_program(program);
    ASSERT_FALSE(again);
    EXPECT_EQ(again.error().message, "Duplicate function declaration 'f'; previously declared at 1:1-3:1");
}

// The compilers mirror the scopes of the code they compile and ask for types.
TEST(CheckerState, OracleMirrorsScopesOfCompiledCode) {
    Program program = test::parse(
        "struct P:\n    x: Int\nfn P_twice(p: P) -> Int:\n    return p.x * 2\nlet g = [1.5]\n"
        "fn f(p: P, names: List[String]) -> Int:\n    for n in names:\n        print(n)\n    return "
        "p.twice()\n");
    TypeChecker checker;
    ASSERT_TRUE(checker.check_program(program));

    // Item 3 is fn f, after struct P, P_twice and let g; its parameters go into a new scope, as a
    // compiler would define them before asking for types.
    const auto& fn = *program.items[3].as<FunctionDecl>();
    checker.enter_scope();
    for (const Param& param : fn.params) {
        auto type = semantics::resolve_type_annotation(param.type_annotation);
        ASSERT_TRUE(type);
        checker.define_variable(param.name, std::move(type).value());
    }
    const auto& loop = *fn.body.statements[0].as<ForStmt>();
    EXPECT_EQ(checker.check_expr(loop.iterable).value().to_string(), "List[String]");
    const auto& ret = *fn.body.statements[1].as<ReturnStmt>();
    // p.twice() resolves to P_twice, which returns Int.
    EXPECT_EQ(checker.check_expr(*ret.value).value().to_string(), "Int");
    EXPECT_EQ(test::type_of(checker, "g[0]"), "Float");
    checker.exit_scope();
    // After exit_scope the parameters are gone again, so names is undefined; its span covers the
    // five columns of the name.
    EXPECT_EQ(test::type_of(checker, "names"), "1:1-1:5: Undefined variable 'names'");
}

TEST(CheckerState, StructMethodTargetNamesTheFunctionACallRuns) {
    TypeChecker checker;
    ASSERT_TRUE(checker.check_program(test::parse(
        "struct P:\n    x: Int\nstruct Q:\n    y: Int\nfn P_area(p: P) -> Int:\n    return 1\n"
        "fn area(q: Q) -> Int:\n    return 2\nfn Q_bad(x: Int) -> Int:\n    return 3\n")));
    // A struct-prefixed function wins: area on P names P_area even though a bare area exists.
    EXPECT_EQ(checker.struct_method_target(Type::Struct("P"), "area"), "P_area");
    // Without a Q_area, the bare area, whose first parameter is a Q, is the target.
    EXPECT_EQ(checker.struct_method_target(Type::Struct("Q"), "area"), "area");
    // Q_bad takes Int first, so it is no method of Q.
    EXPECT_EQ(checker.struct_method_target(Type::Struct("Q"), "bad"), std::nullopt);
    EXPECT_EQ(checker.struct_method_target(Type::Struct("P"), "missing"), std::nullopt);
    // An Int receiver gets no target.
    EXPECT_EQ(checker.struct_method_target(Type::Int(), "area"), std::nullopt);
}

TEST(CheckerState, CopiesAreDeepAndIndependent) {
    TypeChecker original;
    ASSERT_TRUE(original.check_program(test::parse("struct P:\n    x: Int\nlet v = [1]\n")));
    // The copy is taken after the first check; nothing done to original afterwards may reach it.
    TypeChecker copy = original;
    original.define_variable("v", Type::String());
    original.enter_scope();
    original.define_variable("only_in_original", Type::Int());
    ASSERT_TRUE(original.check_program(test::parse("fn later() -> Int:\n    return 1\n")));

    EXPECT_EQ(test::type_of(copy, "v"), "List[Int]");
    EXPECT_EQ(copy.scope_count(), 1u);
    EXPECT_FALSE(copy.lookup_variable("only_in_original").has_value());
    EXPECT_EQ(copy.function("later"), nullptr);
    // The struct P and its constructor are still usable in the copy.
    EXPECT_EQ(test::type_of(copy, "P(1).x"), "Int");
    EXPECT_EQ(test::type_of(original, "v"), "String");
}

// A tool's synthetic declaration at 1:1-1:1 is no built-in: an extern of its
// name still clashes.
TEST(CheckerState, OnlyRegisteredBuiltinsMayBeReplacedByExtern) {
    Program program;
    FunctionDecl synthetic;
    synthetic.name = "helper";
    // Span::at(1, 1) gives the synthetic declaration the span 1:1-1:1 quoted in the expected
    // message.
    synthetic.span = Span::at(1, 1);
    program.items.push_back(Item{std::move(synthetic)});
    ExternFunctionDecl ext;
    ext.name = "helper";
    ext.span = Span{2, 1, 2, 16};
    program.items.push_back(Item{std::move(ext)});

    TypeChecker checker;
    auto result = checker.check_program(program);
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error().message,
              "Duplicate function declaration 'helper'; previously declared at 1:1-1:1");
    // The error points at the extern, the later of the two clashing declarations.
    EXPECT_EQ(result.error().span, (Span{2, 1, 2, 16}));
}

// Repeats open depth times before middle and close depth times after it: nested("(", "1", ")", 2)
// is "((1))".
std::string nested(const std::string& open, const std::string& middle, const std::string& close, int depth) {
    std::string out;
    for (int i = 0; i < depth; ++i) out += open;
    out += middle;
    for (int i = 0; i < depth; ++i) out += close;
    return out;
}

// Whatever the parser accepts, the checker checks without hitting its own limit.
TEST(NestingLimits, TheDeepestParsedProgramsCheck) {
    auto deepest = [](auto make) -> std::string {
        // Find the deepest nesting the parser accepts.
        int depth = 1;
        // depth grows until the form one level deeper fails to lex or parse, so make(depth) is the
        // deepest form accepted.
        for (;; ++depth) {
            auto tokens = Lexer(make(depth + 1)).tokenize();
            if (!tokens || !Parser(std::move(tokens).value()).parse_program()) break;
        }
        // Each shape must parse past 150 levels.
        EXPECT_GT(depth, 150);
        return make(depth);
    };
    const std::string sources[] = {
        deepest([](int d) { return "let x = " + nested("(", "1", ")", d) + "\n"; }),
        deepest([](int d) { return "let x = " + nested("[", "1", "]", d) + "\n"; }),
        deepest([](int d) { return "let x = " + nested("not ", "true", "", d) + "\n"; }),
        deepest([](int d) {
            std::string s;
            // Line i is indented 4 * i spaces: for d = 2 this gives "if true:" at columns 1 and 5,
            // then print(1) indented 8.
            for (int i = 0; i < d; ++i) s += std::string(4 * i, ' ') + "if true:\n";
            return s + std::string(4 * d, ' ') + "print(1)\n";
        }),
        deepest([](int d) { return "let x: " + nested("List[", "Int", "]", d) + " = []\n"; }),
    };
    // Each deepest source must check cleanly; its first 60 characters identify a failure.
    for (const std::string& source : sources)
        EXPECT_EQ(test::check_source(source), "ok") << source.substr(0, 60);
}

// Operator and postfix chains take no nesting levels, at any length.
TEST(NestingLimits, LongChainsCheck) {
    // 10000 additions and 1000 chained .trim() calls; the third source adds a comparison and a
    // logical and to the sum.
    std::string sum = "let x = 1";
    std::string calls = "let y = \" x \"";
    for (int i = 0; i < 10000; ++i) sum += " + 1";
    for (int i = 0; i < 1000; ++i) calls += ".trim()";
    const std::string sources[] = {sum + "\n", calls + "\n", sum + " == 1 and true" + "\n"};
    for (const std::string& source : sources)
        EXPECT_EQ(test::check_source(source), "ok") << source.substr(0, 60);
}

// A tree built by other means than the parser can nest without bound; the
// checker refuses it instead of exhausting the stack.
TEST(NestingLimits, DeepSyntheticTreesFailCleanly) {
    // 5000 Neg wrappers built directly, with no parser depth limit in the way.
    Expr expr{Literal::make_int(1), Span::at(1, 1)};
    for (int i = 0; i < 5000; ++i)
        expr = Expr{UnaryExpr{UnaryOp::Neg, make_expr(std::move(expr))}, Span::at(1, 1)};
    TypeChecker checker;
    auto type = checker.check_expr(expr);
    ASSERT_FALSE(type);
    EXPECT_EQ(type.error().message, "Expression nested too deeply");

    // The same checker, after the failed expression, is asked about 5000 nested while statements,
    // each body holding the one before.
    Stmt stmt{ExprStmt{Expr{Literal::make_int(1), Span::at(1, 1)}}, Span::at(1, 1)};
    for (int i = 0; i < 5000; ++i) {
        Block block;
        block.statements.push_back(std::move(stmt));
        stmt =
            Stmt{WhileStmt{Expr{Literal::make_bool(true), Span::at(1, 1)}, std::move(block)}, Span::at(1, 1)};
    }
    auto result = checker.check_statement(stmt);
    ASSERT_FALSE(result);
    // Statement nesting is refused with the same message as expression nesting.
    EXPECT_EQ(result.error().message, "Expression nested too deeply");
}

// Variables let types grow a level per statement, which no nesting limit sees.
TEST(NestingLimits, TypesStopGrowingAtTheirDepthLimit) {
    // Each v_i is a one-element list of v_(i-1), so v_i's type is List nested i + 1 deep while no
    // single expression is nested.
    std::string source = "let v0 = [1]\n";
    for (int i = 1; i < 400; ++i)
        source += "let v" + std::to_string(i) + " = [v" + std::to_string(i - 1) + "]\n";
    const std::string result = test::check_source(source);
    EXPECT_EQ(result, "256:12-256:17: Type nested too deeply");
}

}  // namespace
}  // namespace orlith
