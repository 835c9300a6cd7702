// Instruction sequences of the expressions and the call rules.
#include <gtest/gtest.h>

#include "compile_support.h"

namespace orlith::test {
namespace {

using Lines = std::vector<std::string>;

// Declarations shared by the expression cases: locals 0 to 7 of f.
constexpr std::string_view kPrelude =
    "struct Point:\n    x: Int\n    y: Int\n"
    "fn Point_norm(p: Point) -> Int:\n    return p.x\n"
    "fn Point_scale(p: Point, k: Int) -> Point:\n    return p\n"
    "fn helper(n: Int) -> Int:\n    return n\n";
// Parameters take local slots in declaration order: a 0, b 1, x 2, y 3, s 4, l 5, m 6, p 7. These
// are the numbers in the expected listings.
constexpr std::string_view kParams =
    "a: Int, b: Int, x: Bool, y: Bool, s: String, l: [Int], m: Map[String, Int], p: Point";

// The code of `return <expression>` in f, without the Return instructions.
Lines expression_code(std::string_view expression, std::string_view extra = "") {
    std::string source(kPrelude);
    // extra is placed after the prelude and before f, so it can declare the globals, externs or
    // functions that f's expression uses.
    source += extra;
    source += "fn f(" + std::string(kParams) + "):\n    return " + std::string(expression) + "\n";
    Lines lines = function_listing(compile_ok(source), "f");
    // Cutting three lines leaves only the expression's code. A shorter listing comes from a failed
    // compile and is kept whole, so the mismatch is shown.
    if (lines.size() >= 3) lines.resize(lines.size() - 3);  // Return, PushUnit, Return
    return lines;
}

struct ExpressionCase {
    const char* name;
    const char* expression;
    Lines expected;
    // Empty by default, so most cases need only the prelude.
    const char* extra = "";
};

class Expressions : public testing::TestWithParam<ExpressionCase> {};

TEST_P(Expressions, CompileToTheirInstructionSequence) {
    EXPECT_EQ(expression_code(GetParam().expression, GetParam().extra), GetParam().expected);
}

std::string case_name(const testing::TestParamInfo<ExpressionCase>& info) { return info.param.name; }

// Ints, floats and strings are loaded from the pool, while true, false and null each have a push
// instruction of their own.
INSTANTIATE_TEST_SUITE_P(
    Literals, Expressions,
    testing::Values(ExpressionCase{"Int", "42", {"LoadConst 42"}},
                    ExpressionCase{"Float", "2.5", {"LoadConst 2.5"}},
                    ExpressionCase{"String", "\"hi\"", {"LoadConst \"hi\""}},
                    ExpressionCase{"True", "true", {"PushTrue"}},
                    ExpressionCase{"False", "false", {"PushFalse"}},
                    ExpressionCase{"Null", "null", {"PushNull"}}),
    case_name);

// The And and Or targets are byte offsets within f. The conditional jump goes to the PushFalse or
// PushTrue at 16, and the Jump skips it to 17, the Return that is cut off. Grouping emits no
// instruction of its own; the parentheses only set the order.
INSTANTIATE_TEST_SUITE_P(
    Operators, Expressions,
    testing::Values(ExpressionCase{"Add", "a + b", {"LoadLocal 0", "LoadLocal 1", "Add"}},
                    ExpressionCase{"Sub", "a - b", {"LoadLocal 0", "LoadLocal 1", "Sub"}},
                    ExpressionCase{"Mul", "a * b", {"LoadLocal 0", "LoadLocal 1", "Mul"}},
                    ExpressionCase{"Div", "a / b", {"LoadLocal 0", "LoadLocal 1", "Div"}},
                    ExpressionCase{"Mod", "a % b", {"LoadLocal 0", "LoadLocal 1", "Mod"}},
                    ExpressionCase{"Eq", "a == b", {"LoadLocal 0", "LoadLocal 1", "Eq"}},
                    ExpressionCase{"NotEq", "a != b", {"LoadLocal 0", "LoadLocal 1", "NotEq"}},
                    ExpressionCase{"Lt", "a < b", {"LoadLocal 0", "LoadLocal 1", "Less"}},
                    ExpressionCase{"LtEq", "a <= b", {"LoadLocal 0", "LoadLocal 1", "LessEq"}},
                    ExpressionCase{"Gt", "a > b", {"LoadLocal 0", "LoadLocal 1", "Greater"}},
                    ExpressionCase{"GtEq", "a >= b", {"LoadLocal 0", "LoadLocal 1", "GreaterEq"}},
                    ExpressionCase{"And", "x and y",
                                   {"LoadLocal 2", "JumpIfFalse @16", "LoadLocal 3", "Jump @17", "PushFalse"}},
                    ExpressionCase{"Or", "x or y",
                                   {"LoadLocal 2", "JumpIfTrue @16", "LoadLocal 3", "Jump @17", "PushTrue"}},
                    ExpressionCase{"Negate", "-a", {"LoadLocal 0", "Negate"}},
                    ExpressionCase{"Not", "not x", {"LoadLocal 2", "Not"}},
                    ExpressionCase{"Grouping", "(a + b) * a",
                                   {"LoadLocal 0", "LoadLocal 1", "Add", "LoadLocal 0", "Mul"}}),
    case_name);

// Field and tuple element reads use GetField with a pool string, so tuple element 1 is read as the
// name "1". List, tuple and map literals push their elements, or each key then value, in order,
// then build with the element or entry count. A name declared by a top-level let is read with
// LoadGlobal.
INSTANTIATE_TEST_SUITE_P(
    Aggregates, Expressions,
    testing::Values(ExpressionCase{"Member", "p.x", {"LoadLocal 7", "GetField \"x\""}},
                    ExpressionCase{"TupleElement", "(a, b).1",
                                   {"LoadLocal 0", "LoadLocal 1", "MakeTuple 2", "GetField \"1\""}},
                    ExpressionCase{"Index", "l[1]", {"LoadLocal 5", "LoadConst 1", "Index"}},
                    ExpressionCase{"List", "[a, 2]", {"LoadLocal 0", "LoadConst 2", "MakeArray 2"}},
                    ExpressionCase{"EmptyList", "[]", {"MakeArray 0"}},
                    ExpressionCase{"Map", "{\"k\": a, \"j\": b}",
                                   {"LoadConst \"k\"", "LoadLocal 0", "LoadConst \"j\"", "LoadLocal 1", "MakeMap 2"}},
                    ExpressionCase{"Tuple", "(a, \"t\", x)",
                                   {"LoadLocal 0", "LoadConst \"t\"", "LoadLocal 2", "MakeTuple 3"}},
                    ExpressionCase{"Global", "g", {"LoadGlobal \"g\""}, "let g = 1\n"}),
    case_name);

// Built-ins and declared externs compile to CallBuiltin with the name and argument count, after
// the arguments are pushed. User functions and struct constructors push the arguments, load the
// callee as a global, then Call with the count. A built-in name beats a user function of the same
// name, and abs with no extern declaration is an ordinary global call.
INSTANTIATE_TEST_SUITE_P(
    Calls, Expressions,
    testing::Values(
        ExpressionCase{"BuiltinWithTwoArguments", "print(a, b)", {"LoadLocal 0", "LoadLocal 1", "CallBuiltin \"print\" 2"}},
        ExpressionCase{"UserFunction", "helper(a)", {"LoadLocal 0", "LoadGlobal \"helper\"", "Call 1"}},
        ExpressionCase{"StructConstructor", "Point(a, b)",
                       {"LoadLocal 0", "LoadLocal 1", "LoadGlobal \"Point\"", "Call 2"}},
        ExpressionCase{"ExternName", "puts(s)", {"LoadLocal 4", "CallBuiltin \"puts\" 1"},
                       "extern fn puts(s: String) -> Int\n"},
        ExpressionCase{"ExternOnlyNameUndeclared", "abs(a)", {"LoadLocal 0", "LoadGlobal \"abs\"", "Call 1"}},
        ExpressionCase{"BuiltinEvenWhenAUserFunctionHasItsName", "len(s)", {"LoadLocal 4", "CallBuiltin \"len\" 1"},
                       "fn len(v: String) -> Int:\n    return 0\n"},
        ExpressionCase{"CalleeExpression", "helper", {"LoadGlobal \"helper\""}}),
    case_name);

// Built-in methods become named built-ins with the receiver pushed first. A struct method calls
// the global Point_name with the receiver as its first argument. An unknown method pushes its
// arguments first, then the receiver, reads the member and calls it without the receiver.
INSTANTIATE_TEST_SUITE_P(
    Methods, Expressions,
    testing::Values(
        ExpressionCase{"StringLength", "s.length()", {"LoadLocal 4", "CallBuiltin \"len\" 1"}},
        ExpressionCase{"LiteralLength", "\"abc\".length()", {"LoadConst \"abc\"", "CallBuiltin \"len\" 1"}},
        ExpressionCase{"StringSplit", "s.split(\",\")",
                       {"LoadLocal 4", "LoadConst \",\"", "CallBuiltin \"str_split\" 2"}},
        ExpressionCase{"StringSubstring", "s.substring(a, b)",
                       {"LoadLocal 4", "LoadLocal 0", "LoadLocal 1", "CallBuiltin \"str_substring\" 3"}},
        ExpressionCase{"ListLen", "l.len()", {"LoadLocal 5", "CallBuiltin \"len\" 1"}},
        ExpressionCase{"MapContains", "m.contains(s)", {"LoadLocal 6", "LoadLocal 4", "CallBuiltin \"map_has\" 2"}},
        ExpressionCase{"MapGet", "m.get(s)", {"LoadLocal 6", "LoadLocal 4", "CallBuiltin \"map_get\" 2"}},
        ExpressionCase{"MapSize", "m.size()", {"LoadLocal 6", "CallBuiltin \"len\" 1"}},
        ExpressionCase{"MapKeys", "m.keys()", {"LoadLocal 6", "CallBuiltin \"map_keys\" 1"}},
        ExpressionCase{"StructMethod", "p.norm()", {"LoadLocal 7", "LoadGlobal \"Point_norm\"", "Call 1"}},
        ExpressionCase{"StructMethodWithArgument", "p.scale(2)",
                       {"LoadLocal 7", "LoadConst 2", "LoadGlobal \"Point_scale\"", "Call 2"}},
        ExpressionCase{"UnknownStructMethodReadsTheMember", "p.nothing(a)",
                       {"LoadLocal 0", "LoadLocal 7", "GetField \"nothing\"", "Call 1"}}),
    case_name);

// Which function a method call in method form reaches.
struct ResolutionCase {
    const char* name;
    // The source declares f, and its first statement is the method call checked here.
    const char* source;  // declares f, whose first statement is the call
    Lines expected;      // the call's code
};

class MethodResolution : public testing::TestWithParam<ResolutionCase> {};

TEST_P(MethodResolution, CallsTheFunctionTheCheckerResolved) {
    Lines lines = function_listing(compile_ok(GetParam().source), "f");
    // The call is an expression statement, so a Pop, rather than a Return, comes before the
    // implicit PushUnit, Return.
    if (lines.size() >= 3) lines.resize(lines.size() - 3);  // Pop, PushUnit, Return
    EXPECT_EQ(lines, GetParam().expected);
}

// Each case sets one candidate against another. In SourceOrderFallback, Zed_twice is declared
// before Alpha_twice and twice, so it is called even though twice matches exactly; the next case
// declares twice first and gets it. FieldBeforeSourceOrderFallback shows that Q_cb, which belongs
// to another struct, does not take the place of P's field cb.
INSTANTIATE_TEST_SUITE_P(
    Cases, MethodResolution,
    testing::Values(
        // The exact name m is taken over an earlier function ending in "_m",
        // as the checker takes it.
        ResolutionCase{"ExactNameBeforeSourceOrder",
                       "struct P:\n    x: Int\nstruct Q:\n    x: Int\n"
                       "fn Q_area(q: Q) -> Int:\n    return 1\nfn area(p: P) -> Int:\n    return 2\n"
                       "fn f(p: P):\n    p.area()\n",
                       {"LoadLocal 0", "LoadGlobal \"area\"", "Call 1"}},
        // S_m whose first parameter does not take the receiver loses to m.
        ResolutionCase{"IncompatibleStructMethodLosesToPlainName",
                       "struct P:\n    x: Int\n"
                       "fn P_area(n: Int) -> Int:\n    return 1\nfn area(p: P) -> Int:\n    return 2\n"
                       "fn f(p: P):\n    p.area()\n",
                       {"LoadLocal 0", "LoadGlobal \"area\"", "Call 1"}},
        // A field of the struct is read and called with the arguments only.
        ResolutionCase{"FieldBeforeSourceOrderFallback",
                       "struct Q:\n    x: Int\nfn Q_cb(q: Q) -> Int:\n    return 1\n"
                       "struct P:\n    cb: Int\n"
                       "fn f(p: P):\n    p.cb()\n",
                       {"LoadLocal 0", "GetField \"cb\"", "Call 0"}},
        // A receiver without a struct or built-in method type: the first
        // declaration in source order named m or ending in "_m".
        ResolutionCase{"SourceOrderFallback",
                       "fn Zed_twice(n: Int) -> Int:\n    return n\nfn Alpha_twice(n: Int) -> Int:\n    return n\n"
                       "fn twice(n: Int) -> Int:\n    return n\n"
                       "fn f(n: Int):\n    n.twice()\n",
                       {"LoadLocal 0", "LoadGlobal \"Zed_twice\"", "Call 1"}},
        ResolutionCase{"SourceOrderFallbackTakesAnExactNameDeclaredFirst",
                       "fn twice(n: Int) -> Int:\n    return n\nfn Zed_twice(n: Int) -> Int:\n    return n\n"
                       "fn f(n: Int):\n    n.twice()\n",
                       {"LoadLocal 0", "LoadGlobal \"twice\"", "Call 1"}},
        // A built-in whose first parameter takes the struct, as the checker accepts it.
        ResolutionCase{"BuiltinApprovedByTheChecker",
                       "struct Color:\n    r: Int\n    g: Int\n    b: Int\n    a: Int\n"
                       "fn f(c: Color):\n    c.gui_clear()\n",
                       {"LoadLocal 0", "CallBuiltin \"gui_clear\" 1"}},
        ResolutionCase{"NothingMatchesReadsTheMember", "fn f(n: Int):\n    n.foo(1)\n",
                       {"LoadConst 1", "LoadLocal 0", "GetField \"foo\"", "Call 1"}}),
    [](const testing::TestParamInfo<ResolutionCase>& info) { return std::string(info.param.name); });

// The argument is compiled and pooled before the built-in's name, so "z" gets index 0 and "print"
// gets index 1.
TEST(CallConstants, BuiltinNameIsAddedAfterTheArgumentConstants) {
    const BytecodeProgram program = compile_ok("print(\"z\")\n");
    ASSERT_GE(program.constants.size(), 2u);
    EXPECT_EQ(program.constants[0], Constant::make_string("z"));
    EXPECT_EQ(program.constants[1], Constant::make_string("print"));
}

// Exactly two entries: the value 5 first, then the name that DefineGlobal refers to.
TEST(CallConstants, LetNameIsAddedAfterTheValueConstants) {
    const BytecodeProgram program = compile_ok("let name = 5\n");
    ASSERT_EQ(program.constants.size(), 2u);
    EXPECT_EQ(program.constants[0], Constant::make_int(5));
    EXPECT_EQ(program.constants[1], Constant::make_string("name"));
}

}  // namespace
}  // namespace orlith::test
