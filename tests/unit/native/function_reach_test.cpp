// Which functions a program can run: the native check judges only those and
// the build writes only those.
#include "native/function_reach.h"

#include <gtest/gtest.h>

#include <string>

#include "parse_source.h"

namespace orlith::native {
namespace {

// The functions the program can run, as "a b c" in name order.
std::string reachable(const std::string& source) {
    const Program program = test::parse(source);
    TypeChecker checker;
    (void)checker.check_program(program);
    const FunctionReach reach(program, checker);
    std::string out;
    for (const std::string& f : reach.reachable()) out += (out.empty() ? "" : " ") + f;
    return out;
}

TEST(FunctionReach, WhatTheProgramRuns) {
    const struct {
        const char* source;
        const char* expected;
    } cases[] = {
        // Called from the top level, directly and through another function;
        // one nobody calls, and what only it calls, are left out.
        {"fn used() -> Int:\n    return deeper()\n\nfn deeper() -> Int:\n    return 1\n\n"
         "fn unused() -> Int:\n    return only_from_unused()\n\nfn only_from_unused() -> Int:\n    return "
         "2\n\n"
         "print(used())\n",
         "deeper used"},
        // main and kernel_main run whether or not anything calls them.
        {"fn helper():\n    print(1)\n\nfn main():\n    helper()\n\nfn kernel_main():\n    print(2)\n\n"
         "fn other():\n    print(3)\n",
         "helper kernel_main main"},
        // A call inside a block of the top level, and a function taken as a value.
        {"fn f():\n    print(1)\n\nfn g() -> Int:\n    return 1\n\nif true:\n    f()\nlet h = g\n", "f g"},
        // A method call on a struct runs the function the checker resolves:
        // S_m, or m alone when S_m does not fit.
        {"struct P:\n    x: Int\n\nstruct Q:\n    x: Int\n\nfn P_get(self: P) -> Int:\n    return self.x\n\n"
         "fn Q_get(self: Q) -> Int:\n    return 0\n\nfn twice(self: Q) -> Int:\n    return 2\n\n"
         "let p = P(1)\nlet q = Q(2)\nprint(p.get(), q.twice())\n",
         "P_get twice"},
        // A receiver whose type is not known, or is Any, may stand for any
        // struct: every function the name may mean runs.
        {"fn P_get(self: Int) -> Int:\n    return 1\n\nfn get(self: Int) -> Int:\n    return 2\n\n"
         "fn target(self: Int) -> Int:\n    return 3\n\nprint(nothing_known.get())\n",
         "P_get get"},
        {"fn P_get(self: Int) -> Int:\n    return 1\n\nfn other(self: Int) -> Int:\n    return 2\n\n"
         "let xs = []\nprint(xs[0].get())\n",
         "P_get"},
        // A method of a String or a Map is the built-in's.
        {"struct S:\n    x: Int\n\nfn S_trim(self: S) -> Int:\n    return 1\n\nprint(\" a \".trim(), {1: "
         "2}.get(1))\n",
         ""},
        // A thread started by a literal name runs that function; by another
        // name, any function.
        {"fn worker(n: Int) -> Int:\n    return n\n\nfn idle() -> Int:\n    return 0\n\n"
         "let t = thread_spawn(\"worker\", 1)\n",
         "worker"},
        {"fn worker(n: Int) -> Int:\n    return n\n\nfn idle() -> Int:\n    return 0\n\n"
         "fn start(name: String) -> Int:\n    return thread_spawn(name, 1)\n\nprint(start(\"worker\"))\n",
         "idle start worker"},
        // ... but only where the start itself can run.
        {"fn worker(n: Int) -> Int:\n    return n\n\nfn start(name: String) -> Int:\n    return "
         "thread_spawn(name, 1)\n\n"
         "print(1)\n",
         ""},
        // A name that may mean the function counts even where a local hides it.
        {"fn f() -> Int:\n    return 1\n\nfn main():\n    let f = 2\n    print(f)\n", "f main"},
    };
    for (const auto& c : cases) EXPECT_EQ(reachable(c.source), c.expected) << c.source;
}

TEST(FunctionReach, WhatRunsWhileTopLevelStatementsRun) {
    const Program program = test::parse(
        "fn f():\n    g()\n\nfn g():\n    print(1)\n\nfn h():\n    print(2)\n\nfn main():\n    h()\n\n"
        "let a = 1\nf()\nlet b = 2\nif a > 0:\n    h()\n");
    TypeChecker checker;
    (void)checker.check_program(program);
    const FunctionReach reach(program, checker);
    EXPECT_EQ(reach.run_during(0, 0), FunctionNames{});
    EXPECT_EQ(reach.run_during(1, 1), (FunctionNames{"f", "g"}));
    EXPECT_EQ(reach.run_during(2, 2), FunctionNames{});
    EXPECT_EQ(reach.run_during(0, 3), (FunctionNames{"f", "g", "h"}));
    // main is reachable but runs after the top level, not during it.
    EXPECT_TRUE(reach.runs("main"));
    EXPECT_TRUE(reach.runs(""));
    EXPECT_FALSE(reach.runs("nosuch"));
}

}  // namespace
}  // namespace orlith::native
