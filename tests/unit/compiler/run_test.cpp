// Compiled programs run on the machine: the code the compiler emits does
// what the program says.
#include <gtest/gtest.h>

#include <memory>

#include "bytecode/compiler/compiler.h"
#include "compile_support.h"
#include "builtins/builtins.h"
#include "vm/builtin_table.h"
#include "vm/machine.h"
#include "vm_builtins/vm_builtins.h"

namespace orlith::test {
namespace {

// One program run from source to finish. When error is null the run must end normally with
// exit_code; for example "MainReturnsOnePlusTwo" ends with 3, and a program without main ends with
// 0. When error is set the run must fail with exactly that message. The printed lines are compared
// in both cases.
struct RunCase {
    const char* name;
    const char* source;
    std::vector<std::string> output;
    std::int64_t exit_code = 0;
    const char* error = nullptr;  // the VmError message, when the run fails
    std::vector<BuiltinId> needs = {};  // built-ins beyond console output the run calls
};

// GoogleTest finds this overload by argument lookup and uses it when it prints a parameter in a
// failure, so a failing case shows only its name, not its source and vectors.
void PrintTo(const RunCase& c, std::ostream* os) { *os << c.name; }

class CompileAndRun : public testing::TestWithParam<RunCase> {
protected:
    // Runs once before any case of the suite, so the handler lookup in the test sees every VM
    // built-in that register_all installs.
    static void SetUpTestSuite() { vm_builtins::register_all(); }
};

TEST_P(CompileAndRun, ProducesTheExpectedOutputAndResult) {
    const RunCase& c = GetParam();
    // The needed built-ins are checked before compiling, so a case whose built-in has no handler
    // is skipped rather than failed.
    for (BuiltinId id : c.needs) {
        // The built-in families land one by one; a case waits for the ones it calls.
        if (vm::builtin_handler(id) == nullptr) GTEST_SKIP() << builtins::name(id) << " is not in this build yet";
    }
    const BytecodeProgram program = compile_ok(c.source);
    // The VM gets shared ownership of this vector and appends each printed line to it; the test
    // reads it after execute returns.
    auto sink = std::make_shared<std::vector<std::string>>();
    OrlithVM vm;
    // The setters chain on the same VM. The cycle cap of 1'000'000 bounds every run, including one
    // whose loop never ends.
    vm.with_output_sink(sink).set_cycle_limit(1'000'000);
    auto result = vm.execute(program);
    // An expected failure must not reach a value; if it does, the assertion stops the case and
    // reports the value it reached.
    if (c.error != nullptr) {
        ASSERT_FALSE(result) << "ran to " << result.value();
        EXPECT_EQ(result.error().message, c.error);
    } else {
        // display() turns an unexpected failure into readable text for the assertion message.
        ASSERT_TRUE(result) << result.error().display();
        EXPECT_EQ(result.value(), c.exit_code);
    }
    // Output is checked on both paths, so lines printed before a throw count too:
    // "RangeBreakAndContinueInsideTry" must print "0" and "2" before it fails with "after".
    EXPECT_EQ(*sink, c.output);
}

// Each test's name comes from RunCase::name, so names must be unique and usable as GoogleTest
// names. As a worked value, fib(10) is 55, and the call count C(n) = C(n-1) + C(n-2) + 1 with C(0)
// = C(1) = 1 grows as 1, 1, 3, 5, 9, 15, 25, 41, 67, 109, 177, which is the printed "177".
INSTANTIATE_TEST_SUITE_P(
    Programs, CompileAndRun,
    testing::Values(
        RunCase{"MainReturnsOnePlusTwo", "fn main() -> Int:\n    return 1 + 2\n", {}, 3},
        RunCase{"WithoutMainTheResultIsZero", "let x = 5\nprint(x)\n", {"5"}, 0},
        RunCase{"ForOverAnArrayWithContinueAndBreak",
                "for n in [1, 2, 3, 4, 5]:\n"
                "    if n == 2:\n        continue\n"
                "    if n == 4:\n        break\n"
                "    print(n)\n",
                {"1", "3"}, 0, nullptr, {BuiltinId::len}},
        RunCase{"ForOverAStringWalksCharactersMultiByteIncluded",
                "for c in \"h\u00e9\u20acl\":\n    print(c)\n",
                {"h", "\u00e9", "\u20ac", "l"}, 0, nullptr, {BuiltinId::len, BuiltinId::str_split}},
        RunCase{"ForOverAnEmptyString", "for c in \"\":\n    print(c)\nprint(\"done\")\n", {"done"}, 0, nullptr,
                {BuiltinId::len, BuiltinId::str_split}},
        RunCase{"RangeArgumentsRunOnceInOrderAndAStoreLastsOneRound",
                "fn arg(name: String, v: Int) -> Int:\n    print(name)\n    return v\n"
                "for i in range(arg(\"start\", 5), arg(\"end\", 0), arg(\"step\", -2)):\n"
                "    print(i)\n    i = 100\n",
                {"start", "end", "step", "5", "3", "1"}},
        RunCase{"RangeBreakAndContinueInsideTry",
                "for i in range(5):\n"
                "    try:\n        if i == 1:\n            continue\n"
                "        if i == 3:\n            break\n"
                "        print(i)\n    catch e:\n        print(e)\n"
                "throw \"after\"\n",
                {"0", "2"}, 0, "after"},
        RunCase{"RangeZeroStepFailsAfterTheArgumentsBeforeARound",
                "fn zero() -> Int:\n    print(\"step\")\n    return 0\n"
                "for i in range(0, 3, zero()):\n    print(i)\n",
                {"step"}, 0, "'range' step cannot be zero"},
        RunCase{"RangeTooLargeForAListStillRuns",
                "for i in range(-9223372036854775807 - 1, 9223372036854775807, 2):\n"
                "    if i > -9223372036854775807 + 2:\n        break\n    print(i)\n",
                {"-9223372036854775808", "-9223372036854775806"}},
        RunCase{"AVariableNamedRangeLeavesTheBuiltIn",
                "let range = 7\nfor i in range(2):\n    print(i + range)\n", {"7", "8"}},
        RunCase{"NestedRangeAndTextLoops",
                "for i in range(1, 3):\n    for c in \"x\u00e9\":\n        print(c, i)\n",
                {"x 1", "\u00e9 1", "x 2", "\u00e9 2"}},
        RunCase{"ShortCircuitSkipsTheRightSide",
                "fn boom() -> Bool:\n    throw \"evaluated\"\n"
                "print(false and boom())\nprint(true or boom())\nprint(true and false)\n",
                {"false", "true", "false"}},
        RunCase{"TryCatchesARuntimeFailure",
                "fn div(a: Int, b: Int) -> Int:\n    return a / b\n"
                "try:\n    print(div(1, 0))\ncatch e:\n    print(\"caught: \" + e)\n",
                {"caught: Division by zero"}},
        // A break out of a try body must drop its handler: the later failure
        // is not caught by the try block that was left.
        RunCase{"BreakOutOfATryDropsItsHandler",
                "fn main() -> Int:\n"
                "    while true:\n"
                "        try:\n            break\n"
                "        catch:\n            print(\"stale handler\")\n"
                "    throw \"late failure\"\n",
                {}, 0, "late failure"},
        RunCase{"ContinueOutOfATryDropsItsHandler",
                "fn main() -> Int:\n"
                "    let i = 0\n"
                "    while i < 3:\n"
                "        i = i + 1\n"
                "        try:\n            continue\n"
                "        catch:\n            print(\"stale handler\")\n"
                "    let l = [1]\n"
                "    return l[5]\n",
                {}, 0, "Index 5 out of bounds (len 1)"},
        RunCase{"StructsMethodsAndCollections",
                "struct Point:\n    x: Int\n    y: Int\n"
                "fn Point_sum(p: Point) -> Int:\n    return p.x + p.y\n"
                "fn main() -> Int:\n"
                "    let points = [Point(1, 2), Point(3, 4)]\n"
                "    let total = 0\n"
                "    for p in points:\n        total = total + p.sum()\n"
                "    let counts = {\"a\": 1}\n"
                "    counts[\"b\"] = 2\n"
                "    print(counts.get(\"b\"), counts.contains(\"c\"), counts.size())\n"
                "    print(\"a,b\".split(\",\"), \"abc\".length())\n"
                "    let first = points[0]\n"
                "    first.x = 10\n"
                "    print(points[0].sum())\n"
                "    return total\n",
                {"2 false 2", "[a, b] 3", "12"}, 10, nullptr,
                {BuiltinId::len, BuiltinId::map_get, BuiltinId::map_has, BuiltinId::str_split}},
        RunCase{"RecursionAndGlobals",
                "let calls = 0\n"
                "fn fib(n: Int) -> Int:\n"
                "    calls = calls + 1\n"
                "    if n < 2:\n        return n\n"
                "    return fib(n - 1) + fib(n - 2)\n"
                "fn main() -> Int:\n    let r = fib(10)\n    print(calls)\n    return r\n",
                {"177"}, 55},
        RunCase{"TuplesAndNestedScopes",
                "fn main() -> Int:\n"
                "    let t = (1, \"two\")\n"
                "    let x = 1\n"
                "    if true:\n        let x = x + 10\n        print(x, t.1)\n"
                "    print(x)\n"
                "    return t.0\n",
                {"11 two", "1"}, 1}),
    [](const testing::TestParamInfo<RunCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace orlith::test
