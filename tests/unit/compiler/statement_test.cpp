// Instruction sequences of the statements.
#include <gtest/gtest.h>

#include "compile_support.h"

namespace orlith::test {
namespace {

using Lines = std::vector<std::string>;

Lines top_level(std::string_view source) {
    const BytecodeProgram program = compile_ok(source);
    return listing(program.code, program.constants);
}

Lines body_of_f(std::string_view source) { return function_listing(compile_ok(source), "f"); }

TEST(Statements, TopLevelLetDefinesAGlobalButInsideABlockALocalOfTheScript) {
    EXPECT_EQ(top_level("let a = 1\nif true:\n    let b = 2\n"),
              (Lines{"LoadConst 1", "DefineGlobal \"a\"", "PushTrue", "JumpIfFalse @24", "LoadConst 2", "StoreLocal 0",
                     "Pop", "Jump @24", "PushUnit", "Halt"}));
}

TEST(Statements, LetValueReadsTheOuterVariableOfTheSameName) {
    EXPECT_EQ(body_of_f("fn f(x: Int):\n    if true:\n        let x = x + 1\n        print(x)\n"),
              (Lines{"PushTrue", "JumpIfFalse @30", "LoadLocal 0", "LoadConst 1", "Add", "StoreLocal 1", "Pop",
                     "LoadLocal 1", "CallBuiltin \"print\" 1", "Pop", "Jump @30", "PushUnit", "Return"}));
}

TEST(Statements, LeavingABlockFreesItsSlotsForLaterLocals) {
    EXPECT_EQ(body_of_f("fn f():\n    if true:\n        let a = 1\n    let b = 2\n"),
              (Lines{"PushTrue", "JumpIfFalse @18", "LoadConst 1", "StoreLocal 0", "Pop", "Jump @18", "LoadConst 2",
                     "StoreLocal 0", "Pop", "PushUnit", "Return"}));
}

TEST(Statements, AssignmentStoresToALocalOrAGlobal) {
    EXPECT_EQ(body_of_f("let g = 0\nfn f(p: Int):\n    p = 5\n    g = 6\n"),
              (Lines{"LoadConst 5", "StoreLocal 0", "Pop", "LoadConst 6", "StoreGlobal \"g\"", "Pop", "PushUnit",
                     "Return"}));
}

// `s = s + a + b` on a String variable joins a and b first, so that the last
// `s = s + t` can grow s in place; anywhere else the additions run as written.
TEST(Statements, AppendChainToAStringVariableJoinsItsOperandsFirst) {
    const struct {
        const char* source;
        Lines code;
    } cases[] = {
        // A first operand that is no text literal is joined to "" first, so
        // that one holding another kind fails before the later operands run.
        {"fn f(s: String, a: String, b: String):\n    s = s + a + b\n",
         {"LoadLocal 0", "LoadConst \"\"", "LoadLocal 1", "Add", "LoadLocal 2", "Add", "Add", "StoreLocal 0", "Pop",
          "PushUnit", "Return"}},
        {"fn f(s: String, a: String):\n    s = s + a + \"x\" + s\n",
         {"LoadLocal 0", "LoadConst \"\"", "LoadLocal 1", "Add", "LoadConst \"x\"", "Add", "LoadLocal 0", "Add",
          "Add", "StoreLocal 0", "Pop", "PushUnit", "Return"}},
        {"fn f(s: String, a: String):\n    s = s + \"x\" + a\n",
         {"LoadLocal 0", "LoadConst \"x\"", "LoadLocal 1", "Add", "Add", "StoreLocal 0", "Pop", "PushUnit",
          "Return"}},
        // One operand: already `s = s + t`.
        {"fn f(s: String, a: String):\n    s = s + a\n",
         {"LoadLocal 0", "LoadLocal 1", "Add", "StoreLocal 0", "Pop", "PushUnit", "Return"}},
        // Numbers: the order of the additions is kept.
        {"fn f(n: Int):\n    n = n + 1 + 2\n",
         {"LoadLocal 0", "LoadConst 1", "Add", "LoadConst 2", "Add", "StoreLocal 0", "Pop", "PushUnit", "Return"}},
        // Another variable first, or parentheses around the left part.
        {"fn f(s: String, a: String):\n    s = a + s + a\n",
         {"LoadLocal 1", "LoadLocal 0", "Add", "LoadLocal 1", "Add", "StoreLocal 0", "Pop", "PushUnit", "Return"}},
        {"fn f(s: String, a: String):\n    s = (s + a) + a\n",
         {"LoadLocal 0", "LoadLocal 1", "Add", "LoadLocal 1", "Add", "StoreLocal 0", "Pop", "PushUnit", "Return"}},
        // A global, in a function and at the top level.
        {"let g = \"\"\nfn f(a: String):\n    g = g + a + a\n",
         {"LoadGlobal \"g\"", "LoadConst \"\"", "LoadLocal 0", "Add", "LoadLocal 0", "Add", "Add",
          "StoreGlobal \"g\"", "Pop", "PushUnit", "Return"}},
        {"let g = 0\nfn f():\n    g = g + 1 + 2\n",
         {"LoadGlobal \"g\"", "LoadConst 1", "Add", "LoadConst 2", "Add", "StoreGlobal \"g\"", "Pop", "PushUnit",
          "Return"}},
    };
    for (const auto& c : cases) EXPECT_EQ(body_of_f(c.source), c.code) << c.source;
    EXPECT_EQ(top_level("let g = \"\"\ng = g + \"x\" + g\n"),
              (Lines{"LoadConst \"\"", "DefineGlobal \"g\"", "LoadGlobal \"g\"", "LoadConst \"x\"", "LoadGlobal \"g\"",
                     "Add", "Add", "StoreGlobal \"g\"", "Pop", "PushUnit", "Halt"}));
}

TEST(Statements, MemberAndIndexAssignment) {
    EXPECT_EQ(body_of_f("struct Point:\n    x: Int\nfn f(p: Point, l: [Int]):\n    p.x = 1\n    l[0] = 2\n"),
              (Lines{"LoadLocal 0", "LoadConst 1", "SetField \"x\"", "LoadLocal 1", "LoadConst 0", "LoadConst 2",
                     "SetIndex", "PushUnit", "Return"}));
}

TEST(Statements, IfElifElseJumpToACommonEnd) {
    EXPECT_EQ(body_of_f("fn f(n: Int):\n    if n < 0:\n        print(1)\n    elif n == 0:\n        print(2)\n"
                        "    else:\n        print(3)\n"),
              (Lines{"LoadLocal 0", "LoadConst 0", "Less", "JumpIfFalse @25", "LoadConst 1", "CallBuiltin \"print\" 1",
                     "Pop", "Jump @58", "LoadLocal 0", "LoadConst 0", "Eq", "JumpIfFalse @50", "LoadConst 2",
                     "CallBuiltin \"print\" 1", "Pop", "Jump @58", "LoadConst 3", "CallBuiltin \"print\" 1", "Pop",
                     "PushUnit", "Return"}));
}

// A condition made of `and` and `or` jumps where an operand decides it,
// making no Bool: `a and b or c` enters the body when a and b are true
// (b's JumpIfTrue), tries c when a or b is false, and skips the body when c
// is false too.
TEST(Statements, AndAndOrInConditionsJumpWhereAnOperandDecides) {
    EXPECT_EQ(body_of_f("fn f(a: Bool, b: Bool, c: Bool):\n    if a and b or c:\n        print(1)\n"),
              (Lines{"LoadLocal 0", "JumpIfFalse @16", "LoadLocal 1", "JumpIfTrue @24", "LoadLocal 2",
                     "JumpIfFalse @37", "LoadConst 1", "CallBuiltin \"print\" 1", "Pop", "Jump @37", "PushUnit",
                     "Return"}));
    EXPECT_EQ(body_of_f("fn f(i: Int, ok: Bool):\n    while i < 3 and (ok or i == 0):\n        i = i + 1\n"),
              (Lines{"LoadLocal 0", "LoadConst 3", "Less", "JumpIfFalse @48", "LoadLocal 1", "JumpIfTrue @32",
                     "LoadLocal 0", "LoadConst 0", "Eq", "JumpIfFalse @48", "LoadLocal 0", "LoadConst 1", "Add",
                     "StoreLocal 0", "Pop", "Jump @0", "PushUnit", "Return"}));
    // As a value, `and` still makes its Bool.
    EXPECT_EQ(body_of_f("fn f(a: Bool, b: Bool):\n    let c = a and b\n"),
              (Lines{"LoadLocal 0", "JumpIfFalse @16", "LoadLocal 1", "Jump @17", "PushFalse", "StoreLocal 2", "Pop",
                     "PushUnit", "Return"}));
}

TEST(Statements, WhileWithBreakAndContinue) {
    EXPECT_EQ(body_of_f("fn f():\n    while true:\n        break\n        continue\n"),
              (Lines{"PushTrue", "JumpIfFalse @21", "Jump @21", "Jump @0", "Jump @0", "PushUnit", "Return"}));
}

// A list, a text and a value of type Any compile to the same walk: what
// the iterable holds at run time decides how it is walked, so no text is
// read by a count of bytes and an index of characters, and a list needs no
// "len" call or Index per round.
TEST(Statements, ForOverAnythingButARangeWalksInHiddenLocals) {
    const Lines walk{"LoadLocal 0", "ForInit 4", "StoreLocal 1", "Pop", "StoreLocal 2", "Pop", "StoreLocal 3", "Pop",
                     // loop top, offset 17
                     "ForNext 1", "JumpIfFalse @38", "LoadLocal 4", "CallBuiltin \"print\" 1", "Pop", "Jump @17",
                     "PushUnit", "Return"};
    for (const char* type : {"[Int]", "String", "Any"}) {
        EXPECT_EQ(body_of_f(std::string("fn f(items: ") + type + "):\n    for x in items:\n        print(x)\n"), walk)
            << type;
    }
}

// `range` with one to three arguments counts without making its list: the
// arguments are evaluated once, in order, before the loop.
TEST(Statements, ForOverRangeCountsInHiddenLocals) {
    EXPECT_EQ(body_of_f("fn f(n: Int):\n    for i in range(n, 0, -2):\n        print(i)\n"),
              (Lines{"LoadLocal 0", "LoadConst 0", "LoadConst 2", "Negate", "ForInit 3", "StoreLocal 1", "Pop",
                     "StoreLocal 2", "Pop", "StoreLocal 3", "Pop",
                     // loop top, offset 24
                     "ForNext 1", "JumpIfFalse @45", "LoadLocal 4", "CallBuiltin \"print\" 1", "Pop", "Jump @24",
                     "PushUnit", "Return"}));
    const Lines one = body_of_f("fn f():\n    for i in range(3):\n        print(i)\n");
    EXPECT_EQ(std::vector<std::string>(one.begin(), one.begin() + 2), (Lines{"LoadConst 3", "ForInit 1"}));
    const Lines two = body_of_f("fn f():\n    for i in range(1, 3):\n        print(i)\n");
    EXPECT_EQ(std::vector<std::string>(two.begin(), two.begin() + 3),
              (Lines{"LoadConst 1", "LoadConst 3", "ForInit 2"}));
}

// Nested loops: the inner loop's hidden locals follow the outer variable,
// and `continue` goes back to the loop's own ForNext.
TEST(Statements, NestedRangeLoopsAndContinue) {
    EXPECT_EQ(body_of_f("fn f():\n    for i in range(2):\n        for j in range(i):\n            continue\n"),
              (Lines{"LoadConst 2", "ForInit 1", "StoreLocal 0", "Pop", "StoreLocal 1", "Pop", "StoreLocal 2", "Pop",
                     // outer top, offset 17
                     "ForNext 0", "JumpIfFalse @65", "LoadLocal 3", "ForInit 1", "StoreLocal 4", "Pop", "StoreLocal 5",
                     "Pop", "StoreLocal 6", "Pop",
                     // inner top, offset 42
                     "ForNext 4", "JumpIfFalse @60", "Jump @42", "Jump @42", "Jump @17", "PushUnit", "Return"}));
}

// `range(...)` anywhere but straight after `in`, or with another number of
// arguments than one to three, is the built-in's list.
TEST(Statements, RangeAsAValueStillMakesItsList) {
    EXPECT_EQ(body_of_f("fn f():\n    let r = range(3)\n    for i in r:\n        print(i)\n")[1],
              "CallBuiltin \"range\" 1");
    const Lines wrapped = body_of_f("fn f():\n    for i in [range(3)]:\n        print(i)\n");
    EXPECT_NE(std::find(wrapped.begin(), wrapped.end(), "CallBuiltin \"range\" 1"), wrapped.end());
    EXPECT_EQ(std::find(wrapped.begin(), wrapped.end(), "ForInit 1"), wrapped.end());
}

TEST(Statements, ForLoopHiddenLocalsAreOrdinaryLocals) {
    const Lines body = body_of_f("fn f(items: [Int]):\n    for x in items:\n        print(__iter_3)\n");
    EXPECT_NE(std::find(body.begin(), body.end(), "LoadLocal 3"), body.end());
    EXPECT_EQ(std::find(body.begin(), body.end(), "LoadGlobal \"__iter_3\""), body.end());
}

// The loop variable has the element's static type, so methods on it
// compile as the checker resolved them.
struct LoopVariableCase {
    const char* name;
    const char* source;
    const char* expected_call;
};

class ForLoopVariableType : public testing::TestWithParam<LoopVariableCase> {};

TEST_P(ForLoopVariableType, MethodCallsOnTheVariableUseItsElementType) {
    const Lines body = body_of_f(GetParam().source);
    EXPECT_NE(std::find(body.begin(), body.end(), GetParam().expected_call), body.end()) << testing::PrintToString(body);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ForLoopVariableType,
    testing::Values(
        LoopVariableCase{"ListOfStrings", "fn f(words: [String]):\n    for w in words:\n        print(w.to_upper())\n",
                         "CallBuiltin \"str_to_upper\" 1"},
        LoopVariableCase{"Characters", "fn f(s: String):\n    for c in s:\n        print(c.len())\n",
                         "CallBuiltin \"len\" 1"},
        LoopVariableCase{"ListOfLists", "fn f(rows: [[Int]]):\n    for r in rows:\n        print(r.length())\n",
                         "CallBuiltin \"len\" 1"},
        LoopVariableCase{"ListOfStructs",
                         "struct P:\n    x: Int\nfn Q_norm(q: Int) -> Int:\n    return q\n"
                         "fn P_norm(p: P) -> Int:\n    return p.x\n"
                         "fn f(ps: [P]):\n    for p in ps:\n        print(p.norm())\n",
                         "LoadGlobal \"P_norm\""}),
    [](const testing::TestParamInfo<LoopVariableCase>& info) { return std::string(info.param.name); });

TEST(Statements, ReturnWithAndWithoutValue) {
    EXPECT_EQ(body_of_f("fn f():\n    return\n"), (Lines{"PushUnit", "Return", "PushUnit", "Return"}));
    EXPECT_EQ(body_of_f("fn f() -> Int:\n    return 7\n"), (Lines{"LoadConst 7", "Return", "PushUnit", "Return"}));
}

TEST(Statements, TryWithoutCatchVariableDropsTheMessage) {
    EXPECT_EQ(body_of_f("fn f():\n    try:\n        throw \"x\"\n    catch:\n        print(1)\n"),
              (Lines{"SetupTry @15", "LoadConst \"x\"", "Throw", "PopTry", "Jump @24", "Pop", "LoadConst 1",
                     "CallBuiltin \"print\" 1", "Pop", "PushUnit", "Return"}));
}

TEST(Statements, TryWithCatchVariableStoresTheMessageInALocal) {
    EXPECT_EQ(body_of_f("fn f():\n    try:\n        throw 42\n    catch e:\n        print(e.len())\n"),
              (Lines{"SetupTry @15", "LoadConst 42", "Throw", "PopTry", "Jump @31", "StoreLocal 0", "Pop",
                     "LoadLocal 0", "CallBuiltin \"len\" 1", "CallBuiltin \"print\" 1", "Pop", "PushUnit",
                     "Return"}));
}

TEST(Statements, BreakAndContinuePopTheHandlersOfTheTryBodiesTheyLeave) {
    EXPECT_EQ(body_of_f("fn f():\n"
                        "    while true:\n"
                        "        try:\n"
                        "            try:\n"
                        "                break\n"
                        "            catch:\n"
                        "                continue\n"
                        "        catch e:\n"
                        "            break\n"),
              (Lines{"PushTrue", "JumpIfFalse @56", "SetupTry @42", "SetupTry @29",
                     // break inside both try bodies: two handlers to drop
                     "PopTry", "PopTry", "Jump @56", "PopTry", "Jump @36",
                     // inner catch: only the outer try body is still open
                     "Pop", "PopTry", "Jump @0", "PopTry", "Jump @51",
                     // outer catch: no try body open
                     "StoreLocal 0", "Pop", "Jump @56", "Jump @0", "PushUnit", "Return"}));
}

TEST(Statements, BreakInALoopInsideATryKeepsTheOuterHandler) {
    EXPECT_EQ(body_of_f("fn f():\n    try:\n        while true:\n            break\n    catch:\n        return\n"),
              (Lines{"SetupTry @27", "PushTrue", "JumpIfFalse @21", "Jump @21", "Jump @5", "PopTry", "Jump @30",
                     "Pop", "PushUnit", "Return", "PushUnit", "Return"}));
}

TEST(Statements, ThrowAndExpressionStatements) {
    EXPECT_EQ(body_of_f("fn f():\n    throw 1\n    2\n"),
              (Lines{"LoadConst 1", "Throw", "LoadConst 2", "Pop", "PushUnit", "Return"}));
}

}  // namespace
}  // namespace orlith::test
