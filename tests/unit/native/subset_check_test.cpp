// The programs native code refuses: stores into values another holder may
// see, and built-ins the C runtime lacks; and the ones it keeps.
#include "native/subset_check.h"

#include <gtest/gtest.h>

#include <string>

#include "parse_source.h"

namespace orlith::native {
namespace {

constexpr const char* kCounter = "struct Counter:\n    n: Int\n    label: String\n\n";

std::string refusal(const std::string& source, const NativeTarget& target = {}) {
    auto checked = check_native_subset(test::parse(source), target);
    return checked ? std::string() : checked.error();
}

constexpr NativeTarget kFreestanding{true, false, false};

// A program (or the end of one) and the refusal expected ("" for none).
struct Case {
    std::string source;
    std::string expected;
};

constexpr const char* kP = "struct P:\n    x: Int\n\n";

// A native list never grows; the refusal says what does the same job.
constexpr const char* kPushHint =
    "; make the list at its full length with array_new(count, value) and store each element with xs[i] = value";

// The words before a refusal's text inside function `f`.
std::string in(const char* f) { return std::string("in function '") + f + "': "; }

std::string shared(const char* at, const char* name, const char* function = nullptr) {
    return std::string(at) + ": " + (function != nullptr ? in(function) : "") + "'" + name +
           "' is shared on the virtual machine but copied in native code, so this program cannot be compiled natively";
}

TEST(NativeSubset, StoresThatAnotherHolderWouldSeeAreRefused) {
    const struct {
        std::string source;
        std::string expected;
    } cases[] = {
        // Through a parameter: a field store, a map insert, a map removal.
        {std::string(kCounter) + "fn bump(c: Counter):\n    c.n = c.n + 1\n\nbump(Counter(1, \"x\"))\n",
         shared("6:5", "c", "bump")},
        {"fn add_key(m: Map[Int, Int], k: Int, v: Int):\n    m[k] = v\n\nadd_key({1: 1}, 2, 3)\n",
         shared("2:5", "m", "add_key")},
        {"fn drop(m: Map[Int, Int]):\n    map_remove(m, 1)\n\ndrop({1: 1})\n", shared("2:5", "m", "drop")},
        {"fn drop(m: Map[Int, Int]):\n    m.remove(1)\n\ndrop({1: 1})\n", shared("2:5", "m", "drop")},
        // Through an alias of a name, a field or an element.
        {std::string(kCounter) + "let c = Counter(1, \"fresh\")\nlet d = c\nd.n = 100\n", shared("7:1", "d")},
        {"struct Box:\n    m: Map[Int, Int]\n\nlet b = Box({1: 1})\nlet m = b.m\nm[2] = 2\n", shared("6:1", "m")},
        // The value aliased, stored into through its first name.
        {std::string(kCounter) + "let c = Counter(1, \"fresh\")\nlet d = c\nc.n = 100\n", shared("7:1", "c")},
        {"struct Box:\n    m: Map[Int, Int]\n\nlet m = {1: 1}\nlet b = Box(m)\nm[2] = 2\n", shared("6:1", "m")},
        // A function that returns what it was given, or a global.
        {std::string(kCounter) + "fn same(c: Counter) -> Counter:\n    return c\n\n"
                                 "let c = Counter(1, \"x\")\nlet d = same(c)\nd.n = 5\n",
         shared("10:1", "d")},
        {std::string(kCounter) + "let g = Counter(1, \"x\")\nfn get() -> Counter:\n    return g\n\n"
                                 "fn main():\n    g.n = 2\n\nprint(get().n)\n",
         shared("10:5", "g", "main")},
        // A parameter kept in the value a function returns, through a local.
        {std::string(kCounter) + "struct Holder:\n    c: Counter\n\n"
                                 "fn wrap(c: Counter) -> Holder:\n    let d = c\n    return Holder(d)\n\n"
                                 "let c = Counter(1, \"x\")\nlet h = wrap(c)\nc.n = 5\n",
         shared("14:1", "c")},
        // A store that puts another name's value in the holder: that value is
        // the one held twice, whatever the holder.
        {std::string(kP) + "struct B:\n    s: P\n\nfn main():\n    let st = P(1)\n    let b = B(P(0))\n"
                           "    b.s = st\n    st.x = 5\n",
         shared("10:5", "st", "main")},
        {std::string(kP) + "struct B:\n    s: P\n\nfn put(b: B, st: P):\n    b.s = st\n\nput(B(P(0)), P(1))\n",
         shared("8:5", "st", "put")},
        {std::string(kP) + "struct B:\n    s: P\n\nfn put(b: B):\n    b.s = P(2)\n\nput(B(P(0)))\n",
         shared("8:5", "b", "put")},
        // The first store in the source is the one reported.
        {std::string(kCounter) + "fn a(c: Counter):\n    c.n = 1\n\nfn b(c: Counter):\n    c.n = 2\n\n"
                                 "b(Counter(2, \"y\"))\na(Counter(1, \"x\"))\n",
         shared("6:5", "c", "a")},
        // Built-ins the C runtime has no function for.
        {"let xs = [1]\npush(xs, 2)\n", std::string("2:1: 'push' is not available in native code") + kPushHint},
        {"let xs = [1]\nxs.push(2)\n", std::string("2:1: 'push' is not available in native code") + kPushHint},
        {"let xs = [1]\narray_push(xs, 2)\n",
         std::string("2:1: 'array_push' is not available in native code") + kPushHint},
        {"fn f() -> Int:\n    return len(str_split(\"a\", \",\")) + abs(1)\n\nprint(f())\n",
         "2:39: in function 'f': 'abs' is not available in native code"},
    };
    for (const auto& c : cases) EXPECT_EQ(refusal(c.source), c.expected) << c.source;
    // Bare-metal code has no window.
    EXPECT_EQ(refusal("print(gui_get_fps())\n"), "");
    EXPECT_EQ(refusal("print(gui_get_fps())\n", kFreestanding), "1:7: 'gui_get_fps' is not available in native code with --freestanding");
    // Nor sockets, nor the memory that URL coding builds its text in.
    for (const char* name : {"net_url_encode", "net_url_decode"}) {
        const std::string source = std::string("print(") + name + "(\"a b\"))\n";
        EXPECT_EQ(refusal(source), "") << name;
        EXPECT_EQ(refusal(source, kFreestanding),
                  std::string("1:7: '") + name + "' is not available in native code with --freestanding");
    }
    EXPECT_EQ(refusal("print(net_http_post(\"http://h/\", \"b\", \"text/plain\"))\n"), "");
    EXPECT_EQ(refusal("print(net_http_post(\"http://h/\", \"b\", \"text/plain\"))\n", kFreestanding),
              "1:7: 'net_http_post' is not available in native code with --freestanding");
}

TEST(NativeSubset, ValuesAProgramMadeItselfMayChange) {
    const std::string accepted[] = {
        std::string(kCounter) + "let c = Counter(1, \"fresh\")\nc.n = 2\nprint(c.n)\n",
        std::string(kCounter) + "fn make(n: Int) -> Counter:\n    let c = Counter(n, \"made\")\n    c.n = c.n + 1\n"
                                "    return c\n\nfn show_it(c: Counter):\n    print(c.n, c.label)\n\n"
                                "let c = make(1)\nc.label = \"changed\"\nshow_it(c)\n",
        "let m = {1: 1}\nm[2] = 2\nmap_remove(m, 1)\nlet xs = [1, 2]\nxs[0] = len(m)\nprint(m, xs)\n",
        // Only reading through parameters and aliases.
        std::string(kCounter) + "fn total(c: Counter, xs: List[Int]) -> Int:\n    let d = c\n    return d.n + xs[0]\n\n"
                                "print(total(Counter(1, \"a\"), [2]))\n",
        // A global changed in place by a function.
        std::string(kCounter) + "let player = Counter(0, \"p\")\nfn step():\n    player.n = player.n + 1\n\n"
                                "step()\nprint(player.n)\n",
        // Strings and tuples are copied on the machine too.
        "fn f(s: String) -> String:\n    let t = s\n    return t + \"!\"\n\nprint(f(\"a\"))\n",
        "extern fn puts(s: String) -> Int\nputs(\"hi\")\n",
        "let xs = range(3)\nlet s = input()\nprint(len(xs), s.trim(), s.len(), {1: 2}.get(1))\n",
    };
    for (const std::string& source : accepted) EXPECT_EQ(refusal(source), "") << source;
}

// The Windows functions the runtime header declares link only in a Windows
// build: refused elsewhere, called there (a real box where the machine only
// leaves a sink line; standard output is the same).
TEST(NativeSubset, WindowsExternsOnlyInAWindowsBuild) {
    const std::string source =
        "extern fn MessageBoxA(w: Int, text: String, caption: String, kind: Int) -> Int\n"
        "extern fn Beep(f: Int, ms: Int) -> Int\nprint(MessageBoxA(0, \"a\", \"b\", 0), Beep(440, 10))\n";
    EXPECT_EQ(refusal(source), "3:7: 'MessageBoxA' is not available in native code");
    const NativeTarget windows{false, true, false};
    EXPECT_TRUE(check_native_subset(test::parse(source), windows));
    EXPECT_FALSE(check_native_subset(test::parse("extern fn os_exit(c: Int)\nos_exit(1)\n"), windows));
}

// A value a parameter holds, changed while the call runs or after a global
// kept it: on the machine every holder sees the change.
TEST(NativeSubset, GlobalsAndParametersHoldingTheSameValue) {
    const struct {
        std::string source;
        std::string expected;
    } cases[] = {
        // A global changed inside a function that also received it.
        {std::string(kP) + "let c = P(1)\nfn show_after(x: P):\n    c.x = 5\n    print(x.x)\n\nshow_after(c)\n",
         shared("6:5", "c", "show_after")},
        // ... or by a function it calls.
        {std::string(kP) + "let c = P(1)\nfn poke():\n    c.x = 5\n\nfn show_after(x: P):\n    poke()\n"
                           "    print(x.x)\n\nshow_after(c)\n",
         shared("6:5", "c", "poke")},
        // A global map inserted into while a parameter holds it.
        {"let m = {1: 1}\nfn count_after(p: Map[Int, Int]) -> Int:\n    m[2] = 2\n    return len(p)\n\n"
         "print(count_after(m))\n",
         shared("3:5", "m", "count_after")},
        // A parameter kept in a global, then changed by the caller.
        {std::string(kP) + "let g = P(0)\nfn keep(c: P):\n    g = c\n\nfn main():\n    let c = P(1)\n    keep(c)\n"
                           "    c.x = 5\n",
         shared("11:5", "c", "main")},
        // ... a field of a parameter, an alias of one, a method's object.
        {std::string(kP) + "struct O:\n    inner: P\n\nlet g = P(0)\nfn keep(o: O):\n    g = o.inner\n\n"
                           "fn main():\n    let o = O(P(1))\n    keep(o)\n    o.inner.x = 5\n",
         shared("14:5", "o", "main")},
        {std::string(kP) + "let g = P(0)\nfn keep(p: P):\n    let q = p\n    g = q\n\nfn main():\n    let c = P(1)\n"
                           "    keep(c)\n    c.x = 5\n",
         shared("12:5", "c", "main")},
        {std::string(kP) + "let g = P(0)\nfn P_keep(self: P):\n    g = self\n\nfn main():\n    let a = P(1)\n"
                           "    a.keep()\n    a.x = 5\n",
         shared("11:5", "a", "main")},
        // ... inside a while, an if, a try.
        {std::string(kP) + "let g = P(0)\nfn keep(p: P):\n    while true:\n        if true:\n            try:\n"
                           "                g = p\n            catch:\n                return\n        break\n\n"
                           "fn main():\n    let c = P(1)\n    keep(c)\n    c.x = 5\n",
         shared("17:5", "c", "main")},
        // A loop that keeps each element, then changes it (a list of structs is refused first).
        {std::string(kP) + "struct Node:\n    p: P\n\nlet g = P(0)\nfn walk(n: Node):\n    let cur = n.p\n"
                           "    g = cur\n    cur.x = 1\n\nwalk(Node(P(1)))\n",
         shared("11:5", "cur", "walk")},
        // A map in a struct parameter: the global would keep entries the caller's growth frees.
        {"struct S:\n    m: Map[Int, Int]\n\nlet g = {0: 0}\nfn keep(s: S):\n    g = s.m\n\nfn main():\n"
         "    let s = S({1: 1})\n    keep(s)\n    s.m[2] = 2\n",
         shared("11:5", "s", "main")},
        {"let g = {0: 0}\nfn keep(m: Map[Int, Int]):\n    g = m\n\nfn main():\n    let m = {1: 1}\n    keep(m)\n"
         "    m[2] = 2\n",
         shared("8:5", "m", "main")},
        // A local declared later in an inner block does not hide the global before its `let`.
        {std::string(kP) + "let g = P(0)\nlet k = P(1)\nfn f():\n    g = k\n    if false:\n        let g = P(1)\n\n"
                           "f()\ng.x = 9\n",
         shared("12:1", "g")},
    };
    for (const auto& c : cases) EXPECT_EQ(refusal(c.source), c.expected) << c.source;
    // Handing a global to a function that only reads it, and changing it elsewhere, stays.
    EXPECT_EQ(refusal(std::string(kP) + "let c = P(1)\nfn look(x: P) -> Int:\n    return x.x\n\nfn bump():\n"
                                        "    c.x = c.x + 1\n\nprint(look(c))\nbump()\nprint(look(c))\n"),
              "");
    // A local named like the global, inside its block, is the local.
    EXPECT_EQ(refusal(std::string(kP) + "let g = P(0)\nfn f(k: P):\n    if true:\n        let g = k\n        print(g.x)\n"
                                        "\ng.x = 9\nf(P(2))\n"),
              "");
}

// A name declared again. A global whose type changes is refused only where
// a function that uses it can run between its first declaration and the
// last that changes its type, or stands before that one and so was checked
// with another type: on the machine the function uses the one slot,
// whatever the type in force; natively it uses the C global of that last
// declaration, with its type. A `let`'s value is judged before its name is
// declared.
TEST(NativeSubset, NamesDeclaredAgain) {
    const std::string retyped =
        ": the global 'x' is declared again with another type (Int, then String) while the function 'f' uses it, so "
        "this program cannot be compiled natively";
    const Case cases[] = {
        // Run between the declarations: directly, through another function
        // from a block, or by the second declaration's own value.
        {"let x = 5\nfn f():\n    print(x)\n\nf()\nlet x = \"s\"\n", "6:1" + retyped},
        {"let x = 5\nfn f():\n    print(x)\n\nfn g():\n    f()\n\nif true:\n    g()\nlet x = \"s\"\n", "10:1" + retyped},
        {"let x = 5\nfn f() -> Int:\n    print(x)\n    return 1\n\nlet x = \"s\" + json_stringify_int(f())\n",
         "6:1" + retyped},
        // A store is a use too.
        {"let x = 5\nfn f():\n    x = 6\n\nf()\nlet x = \"s\"\nprint(x)\n", "6:1" + retyped},
        // Run between a second and a third declaration: refused at the third.
        {"let x = 5\nlet x = \"s\"\nfn f():\n    print(x)\n\nf()\nlet x = 7\n",
         "7:1: the global 'x' is declared again with another type (String, then Int) while the function 'f' uses it, "
         "so this program cannot be compiled natively"},
        // Checked with the first type, run with the second.
        {"let x = 5\nfn main():\n    print(x + 1)\n\nlet x = \"s\"\n",
         "5:1: the global 'x' is declared again with another type (Int, then String) while the function 'main' uses "
         "it, so this program cannot be compiled natively"},
        // Checked with the last type and run only after the last declaration
        // that changes it (main runs after every top-level statement), or never.
        {"let x = 5\nlet x = \"s\"\nfn main():\n    print(x)\n", ""},
        {"let x = 5\nfn f():\n    print(x + 1)\n\nlet x = \"s\"\nlet x = 7\nf()\n", ""},
        {"let x = 5\nlet x = \"s\"\nfn f():\n    x = \"t\"\n\nf()\nprint(x)\n", ""},
        {"let x = 5\nlet x = \"s\"\nfn f():\n    print(x)\n\nlet x = \"t\"\nf()\n", ""},
        {"let x = 5\nfn f():\n    print(x)\n\nlet x = \"s\"\n", ""},
        // The same type again, or a function's own local: one slot is enough.
        {"let x = 5\nfn f() -> Int:\n    return x\n\nprint(f())\nlet x = 6\n", ""},
        {"let x = 5\nprint(x)\nlet x = \"s\"\nprint(x)\n", ""},
        {"let x = 5\nfn f():\n    let x = \"in\"\n    print(x)\n\nf()\nlet x = \"s\"\n", ""},
        {"let x = 5\nif true:\n    let x = \"in\"\nfn f():\n    print(x)\n\nf()\n", ""},
        // The value reads the name it hides, with that name's type.
        {"fn f(y: Int) -> String:\n    let y = \"v\" + json_stringify_int(y)\n    return y\n\nprint(f(1))\n", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(refusal(c.source), c.expected) << c.source;
}

// Only what the program can run is judged: a function nobody calls may hold
// what C cannot take (the build leaves it out). A refusal inside a function
// names it.
TEST(NativeSubset, OnlyWhatTheProgramRunsIsJudged) {
    const std::string push = std::string("'push' is not available in native code") + kPushHint;
    const Case cases[] = {
        {"fn unused() -> (Int, Int):\n    return (1, 2)\n\nprint(1 + 1)\n", ""},
        {"fn grow(xs: List[Int]):\n    push(xs, 1)\n\nprint(1)\n", ""},
        {"fn unused() -> (Int, Int):\n    return (1, 2)\n\nfn grow(xs: List[Int]):\n    push(xs, 1)\n\ngrow([1])\n",
         "5:5: " + in("grow") + push},
        // What only an uncalled function calls is not run either, nor are the
        // facts it would make: here that the global is held twice, or an extern
        // declared unlike the C library's.
        {"fn a():\n    b()\n\nfn b():\n    push([1], 1)\n\nprint(1)\n", ""},
        {std::string(kP) + "let g = P(0)\nfn unused() -> P:\n    return g\n\ng.x = 5\nprint(g.x)\n", ""},
        {"extern fn abs(x: Float) -> Float\nfn unused() -> Float:\n    return abs(2.0)\n\nprint(1)\n", ""},
        // Run through a method call, a function value, a thread, main or kernel_main.
        {std::string(kP) + "fn P_grow(self: P):\n    push([1], self.x)\n\nfn main():\n    let p = P(1)\n    p.grow()\n",
         "5:5: " + in("P_grow") + push},
        {"fn f():\n    push([1], 1)\n\nlet g = f\n", "2:5: " + in("f") + push},
        {"fn worker() -> Int:\n    push([1], 1)\n    return 0\n\nlet t = thread_spawn(\"worker\")\n",
         "2:5: " + in("worker") + push},
        {"fn kernel_main():\n    push([1], 1)\n", "2:5: " + in("kernel_main") + push},
        // A thread started by a computed name may run any function: it is
        // named as the reason, not what it brings in.
        {"fn unused():\n    push([1], 1)\n\nlet n = \"un\" + \"used\"\nlet t = thread_spawn(n)\n",
         "5:22: 'thread_spawn' of a function not named by a text literal cannot be compiled natively"},
        {"fn unused() -> (Int, Int):\n    return (1, 2)\n\nfn worker() -> Int:\n    return 1\n\n"
         "let name = \"work\" + \"er\"\nlet t = thread_spawn(name)\nprint(thread_join(t))\n",
         "8:22: 'thread_spawn' of a function not named by a text literal cannot be compiled natively"},
        // ... while a refusal in what runs anyway comes first.
        {"fn used():\n    push([1], 1)\n\nused()\nlet n = \"us\" + \"ed\"\nlet t = thread_spawn(n)\n",
         "2:5: " + in("used") + push},
        // A read that a later argument reassigns, in a function that runs or not.
        {"let m = {1: 1}\nfn g() -> Int:\n    m[2] = 2\n    m = {}\n    return 1\n\n"
         "fn fm(a: Map[Int, Int], b: Int) -> Int:\n    return b\n\nfn unused() -> Int:\n    return fm(m, g())\n\n"
         "print(1)\n",
         ""},
        {"let m = {1: 1}\nfn g() -> Int:\n    m[2] = 2\n    m = {}\n    return 1\n\n"
         "fn fm(a: Map[Int, Int], b: Int) -> Int:\n    return b\n\nfn used() -> Int:\n    return fm(m, g())\n\n"
         "print(used())\n",
         "11:15: " + in("used") +
             "'m' is both changed in place and reassigned by a later argument, so this program cannot be compiled "
             "natively"},
    };
    for (const auto& c : cases) EXPECT_EQ(refusal(c.source), c.expected) << c.source;
}

// A function the program never runs is written to the C for the user's own
// C to call, unless C cannot take it (the check would refuse it were it
// run): then it, and every function using it, is left out.
TEST(NativeSubset, UnrunFunctionsCTakesAreKept) {
    const struct {
        std::string source;
        std::string left_out;  // the names, each followed by a space
    } cases[] = {
        {"fn isr_handler(n: Int) -> Int:\n    return n + 1\n\nprint(1)\n", ""},
        {"fn unused() -> (Int, Int):\n    return (1, 2)\n\nfn caller() -> Int:\n    let t = unused()\n    return 1\n\n"
         "fn outer() -> Int:\n    return caller()\n\nfn handler() -> Int:\n    return 2\n\nprint(1)\n",
         "caller outer unused "},
        {"fn grow(xs: List[Int]):\n    push(xs, 1)\n\nfn keep(n: Int) -> Int:\n    return n\n\nprint(keep(1))\n",
         "grow "},
        // What a kept function would make true about the program counts as
        // its own: here it holds the global another function stores into.
        {std::string(kP) + "let g = P(0)\nfn unused() -> P:\n    return g\n\ng.x = 5\nprint(g.x)\n", "unused "},
        {std::string(kP) + "fn set(p: P):\n    p.x = 2\n\nprint(1)\n", "set "},
        // ... a thread it starts, a global it would use before its declaration
        // or declared again, and an extern declared unlike the C library's.
        {"let g = 5\nfn worker() -> Int:\n    return g\n\nfn starter() -> Int:\n    return thread_spawn(\"worker\")\n\n"
         "print(1)\n",
         "starter "},
        {"let a = early()\nlet g = 5\nfn early() -> Int:\n    return 1\n\nfn late() -> Int:\n    return g\n\nprint(a)\n",
         ""},
        {"let x = 5\nfn f():\n    print(x + 1)\n\nlet x = \"s\"\nprint(x)\n", "f "},
        {"extern fn abs(x: Float) -> Float\nfn unused() -> Float:\n    return abs(2.0)\n\nprint(1)\n", "unused "},
        // Nothing is left out where everything runs.
        {"fn worker() -> Int:\n    return 1\n\nfn main():\n    print(worker())\n", ""},
    };
    for (const auto& c : cases) {
        auto checked = check_native_subset(test::parse(c.source), {});
        ASSERT_TRUE(checked) << c.source << checked.error();
        std::string names;
        for (const std::string& name : checked.value()) names += name + " ";
        EXPECT_EQ(names, c.left_out) << c.source;
    }
}

// A function that reads or assigns a global can run before the global's
// first declaration: the machine fails there, C would read the zero value.
TEST(NativeSubset, GlobalsUsedBeforeTheyAreDeclared) {
    const std::string read = ": the global 'base' is read by the function 'add' before it is declared, so this program "
                             "cannot be compiled natively";
    const std::string add = "fn add(k: Int) -> Int:\n    return base + k\n\n";
    const Case cases[] = {
        {"let total = add(10)\nlet base = 100\n" + add + "print(total, add(1))\n", "2:1" + read},
        // In the declaration's own value, through another function from a
        // block, and only the first declaration counts.
        {"let base = add(1)\n" + add, "1:1" + read},
        {"let s = \"\"\nwhile s == \"\":\n    s = json_stringify_int(look())\n"
         "let seen = \"x\"\nfn look() -> Int:\n    return via()\n\nfn via() -> Int:\n    print(seen)\n    return 1\n\n",
         "4:1: the global 'seen' is read by the function 'via' before it is declared, so this program cannot be "
         "compiled natively"},
        {"let base = 0\n" + add + "print(add(1))\nlet base = 5\n", ""},
        {"let limit = cap()\nlet limit2 = 3\nfn cap() -> Int:\n    limit2 = 4\n    return 1\n\n",
         "2:1: the global 'limit2' is assigned by the function 'cap' before it is declared, so this program cannot be "
         "compiled natively"},
        // Run only after the declaration, or by main, or never: fine.
        {"let base = 100\n" + add + "print(add(1))\n", ""},
        {"let base = 100\n" + add + "fn main():\n    print(add(1))\n", ""},
        {"let x = 1\nlet base = 100\n" + add, ""},
        // A local of that name is no global.
        {"let total = f()\nlet base = 1\nfn f() -> Int:\n    let base = 2\n    return base\n\n", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(refusal(c.source), c.expected) << c.source;
}

// Every holder of a list reaches the same elements natively, and a list's
// length never changes there: element stores give the machine's result.
TEST(NativeSubset, ListElementStoresThroughAnyHolder) {
    const std::string accepted[] = {
        "fn fill(xs: List[Int], v: Int):\n    let i = 0\n    while i < len(xs):\n        xs[i] = v\n        i = i + 1\n\n"
        "fill([1, 2], 3)\n",
        "fn swap(xs: List[Int], i: Int, j: Int):\n    let t = xs[i]\n    xs[i] = xs[j]\n    xs[j] = t\n\n"
        "fn sort(xs: List[Int]):\n    for i in range(len(xs)):\n        for j in range(len(xs) - 1):\n"
        "            if xs[j] > xs[j + 1]:\n                swap(xs, j, j + 1)\n\nsort([2, 1])\n",
        "struct B:\n    items: List[Int]\n\nfn set(b: B, i: Int, v: Int):\n    b.items[i] = v\n\nset(B([1]), 0, 2)\n",
        "let xs = [1, 2]\nlet ys = xs\nys[0] = 100\nprint(xs)\n",
        "fn names(xs: List[String]):\n    xs[0] = \"a\"\n\nnames([\"b\"])\n",
        "let g = [0, 0]\nfn keep(xs: List[Int]):\n    g = xs\n\nfn main():\n    let xs = [1, 2]\n    keep(xs)\n"
        "    xs[0] = 5\n",
    };
    for (const std::string& source : accepted) EXPECT_EQ(refusal(source), "") << source;
}

// What the generator has no C form for is refused, naming the construct.
TEST(NativeSubset, ConstructsWithoutACFormAreRefused) {
    const struct {
        std::string source;
        std::string expected;
    } cases[] = {
        {std::string(kP) + "let ps = [P(1)]\n", "4:10: a list of structs cannot be compiled natively"},
        {"let fs = [1.5, 2.0]\n", "1:10: a list of Floats cannot be compiled natively"},
        {"let ll = [[1], [2]]\n", "1:10: a list of lists cannot be compiled natively"},
        {"fn f(xs: List[Float]) -> Int:\n    return 0\n\nprint(f([1.5]))\n",
         "1:10: in function 'f': a list of Floats cannot be compiled natively"},
        {"let m = {\"a\": 1}\n", "1:9: a map with String keys cannot be compiled natively"},
        {"fn f(m: Map[String, Int]) -> Bool:\n    return m.has(\"a\")\n\nprint(f({\"a\": 1}))\n",
         "1:9: in function 'f': a map with String keys cannot be compiled natively"},
        {"let m = {1: \"a\"}\n", "1:9: a map of Strings cannot be compiled natively"},
        {"let t = (1, 2)\n", "1:9: a tuple cannot be compiled natively"},
        {"fn divmod(a: Int, b: Int) -> (Int, Int):\n    return (a / b, a % b)\n\nprint(divmod(7, 2))\n",
         "1:30: in function 'divmod': a tuple cannot be compiled natively"},
        {"struct Tree:\n    left: Tree\n", "2:11: a struct that holds itself cannot be compiled natively"},
        {"struct A:\n    b: B\n\nstruct B:\n    a: A\n", "2:8: a struct that holds itself cannot be compiled natively"},
        {"fn twice(x: Int) -> Int:\n    return x * 2\n\nlet f = twice\n",
         "4:9: function values cannot be compiled natively"},
        {"fn main():\n    let g = to_float\n    print(g(1))\n",
         "2:13: in function 'main': function values cannot be compiled natively"},
        {std::string(kP) + "let same = P(1) == P(1)\n", "4:12: '==' on structs cannot be compiled natively"},
        // On either side.
        {"let same = null != [1]\n", "1:12: '!=' on lists cannot be compiled natively"},
        {std::string(kP) + "let p = P(1)\nprint(p == null)\n",
         "5:7: a struct is never null in native code, so '==' with null cannot be compiled natively; keep a Bool "
         "beside the struct that says whether it holds a value"},
        {std::string(kP) + "let p = P(1)\nprint(null != p)\n",
         "5:7: a struct is never null in native code, so '!=' with null cannot be compiled natively; keep a Bool "
         "beside the struct that says whether it holds a value"},
        {"fn f():\n    return\n\nprint(f())\n",
         "4:7: printing a call that gives no value cannot be compiled natively"},
    };
    for (const auto& c : cases) EXPECT_EQ(refusal(c.source), c.expected) << c.source;
    // Lists of Ints, Bools and Strings and maps of Ints and Bools have one.
    EXPECT_EQ(refusal("let a = [1]\nlet b = [true]\nlet c = [\"x\"]\nlet m = {1: true}\nprint(a, b, c, m)\n"), "");
}

TEST(NativeSubset, StructsPrintUnlessAFreestandingFieldHoldsAFloat) {
    const std::string source = std::string(kP) + "struct Q:\n    p: P\n    xs: List[Int]\n    f: Float\n\n"
                                                  "let q = Q(P(1), [2], 1.5)\nprint(q.p, q)\n";
    EXPECT_EQ(refusal(source), "");
    EXPECT_EQ(refusal(source, kFreestanding),
              "10:12: printing the struct 'Q', whose field 'f' holds Float, cannot be compiled natively with "
              "--freestanding");
    EXPECT_EQ(refusal(std::string(kP) + "print(P(1), [1], [\"a\"], [true])\n", kFreestanding), "");
}

// A kernel has no maps, no threads and no Float text; what it has works as
// on the machine.
TEST(NativeSubset, WhatAKernelCannotDoIsRefusedByName) {
    const Case cases[] = {
        {"print(1.5)\n", "1:7: printing a Float cannot be compiled natively with --freestanding"},
        {"let f = 1.5\nshow(f + 1.0)\n", "2:6: printing a Float cannot be compiled natively with --freestanding"},
        {"let m = {1: 2}\n", "1:9: a map cannot be compiled natively with --freestanding"},
        {"fn f(m: Map[Int, Bool]) -> Int:\n    return 1\n\nprint(f({}))\n",
         "1:9: in function 'f': a map cannot be compiled natively with --freestanding"},
        {"fn w():\n    print(1)\n\nlet t = thread_spawn(\"w\")\n",
         "4:9: 'thread_spawn' is not available in native code with --freestanding"},
        {"let m = {1: 2}\nmap_remove(m, 1)\n", "1:9: a map cannot be compiled natively with --freestanding"},
        {"print(json_stringify_float(1.5))\n",
         "1:7: 'json_stringify_float' is not available in native code with --freestanding"},
        {"print(time_now_ms())\n", "1:7: 'time_now_ms' is not available in native code with --freestanding"},
        {"assert_eq(1.5, 2.5)\n",
         "1:1: 'assert_eq' with these arguments is not available in native code with --freestanding"},
        // What a hosted build has and a kernel lacks says so: the text
        // built-ins and methods, the Float conversions and functions, the
        // system's, audio and the window.
        {"print(str_trim(\" a \"))\n", "1:7: 'str_trim' is not available in native code with --freestanding"},
        {"print(\" a \".trim())\n", "1:7: 'trim' is not available in native code with --freestanding"},
        {"print(to_int(1.5))\n", "1:7: 'to_int' is not available in native code with --freestanding"},
        {"let f = to_float(2)\n", "1:9: 'to_float' is not available in native code with --freestanding"},
        {"let f = sqrt(2.0)\n", "1:9: 'sqrt' is not available in native code with --freestanding"},
        {"let f = cos(2.0)\n", "1:9: 'cos' is not available in native code with --freestanding"},
        {"print(os_name())\n", "1:7: 'os_name' is not available in native code with --freestanding"},
        {"os_exit(2)\n", "1:1: 'os_exit' is not available in native code with --freestanding"},
        {"audio_play_tone(440, 10)\n", "1:1: 'audio_play_tone' is not available in native code with --freestanding"},
        {"let w = gui_init_window(10, 10, \"t\")\n",
         "1:9: 'gui_init_window' is not available in native code with --freestanding"},
        {"let s = \"a\" + json_stringify_int(4)\nlet xs = [\"a\", s]\nfor c in s:\n    print(c, xs[1][0], len(xs))\n",
         ""},
        {"print(math_floor(1.5) < 2.0, array_new(2, \"x\"), range(3))\n", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(refusal(c.source, kFreestanding), c.expected) << c.source;
        if (!c.expected.empty()) {
            EXPECT_EQ(refusal(c.source), "") << c.source;
        }
    }
    // What neither build takes is refused in the same words by both.
    const Case both[] = {
        {"assert_eq(1.5, 2.5, 3)\n", "1:1: 'assert_eq' is not available in native code with these arguments"},
        {"push([1], 2)\n", std::string("1:1: 'push' is not available in native code") + kPushHint},
        {"print(abs(1))\n", "1:7: 'abs' is not available in native code"},
    };
    for (const Case& c : both) {
        EXPECT_EQ(refusal(c.source, kFreestanding), c.expected) << c.source;
        EXPECT_EQ(refusal(c.source), c.expected) << c.source;
    }
}

TEST(NativeSubset, AThreadThatUsesAGlobalIsRefused) {
    EXPECT_EQ(refusal("let g = 5\nfn worker(n: Int) -> Int:\n    return n + g\n\n"
                      "let t = thread_spawn(\"worker\", 1)\n"),
              "3:16: in function 'worker': the thread function 'worker' uses the global 'g', which a thread does not "
              "see on the "
              "virtual machine, so this program cannot be compiled natively");
    // Through a function the thread calls.
    EXPECT_EQ(refusal("let g = 5\nfn helper() -> Int:\n    return g\n\nfn worker() -> Int:\n    return helper()\n\n"
                      "let t = thread_spawn(\"worker\")\n"),
              "3:12: in function 'helper': the thread function 'worker' uses the global 'g', which a thread does not "
              "see on the "
              "virtual machine, so this program cannot be compiled natively");
    // Its own locals, and globals used by functions no thread runs, are fine.
    EXPECT_EQ(refusal("let g = 5\nfn worker(n: Int) -> Int:\n    let g = n\n    return g\n\n"
                      "fn other() -> Int:\n    return g\n\nlet t = thread_spawn(\"worker\", 1)\n"),
              "");
}

// The generated trampoline starts a program function without parameters or
// with one Int, found by its literal name; the machine starts any name.
TEST(NativeSubset, ThreadsTheTrampolineCannotStartAreRefused) {
    const char* functions = "fn worker(n: Int) -> Int:\n    return n * 2\n\nfn zero() -> Int:\n    return 7\n\n"
                            "fn two(a: Int, b: Int) -> Int:\n    return a\n\n";  // 9 lines
    const struct {
        const char* spawn;
        std::string expected;
    } cases[] = {
        {"let name = \"work\" + \"er\"\nlet t = thread_spawn(name, 1)\n",
         "11:22: 'thread_spawn' of a function not named by a text literal cannot be compiled natively"},
        {"let t = thread_spawn(\"worker\")\n",
         "10:9: 'thread_spawn' of 'worker' without the argument it takes cannot be compiled natively"},
        {"let t = thread_spawn(\"nosuch\", 1)\n",
         "10:22: 'thread_spawn' of 'nosuch', which is no function of the program, cannot be compiled natively"},
        {"let t = thread_spawn(\"two\", 1)\n",
         "10:22: 'thread_spawn' of 'two', which takes other parameters than one Int, cannot be compiled natively"},
        {"let t = thread_spawn(\"worker\", 2)\nlet u = thread_spawn(\"zero\")\nlet v = thread_spawn(\"zero\", 1)\n", ""},
        // A function that hands a name on counts where the program runs it: from
        // the top level, main or a thread; std:thread's spawn is such a function.
        {"fn spawn(f: String) -> Int:\n    return thread_spawn(f, 1)\n\nfn main():\n    let t = spawn(\"worker\")\n",
         "11:25: in function 'spawn': 'thread_spawn' of a function not named by a text literal cannot be compiled "
         "natively"},
        {"fn spawn(f: String) -> Int:\n    return thread_spawn(f, 1)\n\nfn helper() -> Int:\n    return spawn(\"x\")\n\n"
         "fn zero_thread() -> Int:\n    return helper()\n\nlet t = thread_spawn(\"zero_thread\")\n",
         "11:25: in function 'spawn': 'thread_spawn' of a function not named by a text literal cannot be compiled "
         "natively"},
        {"fn spawn(f: String) -> Int:\n    return thread_spawn(f, 1)\n\nfn unused() -> Int:\n    return spawn(\"x\")\n"
         "print(1)\n",
         ""},
    };
    for (const auto& c : cases) EXPECT_EQ(refusal(std::string(functions) + c.spawn), c.expected) << c.spawn;
}

// A C library extern must be declared as the runtime header declares the
// function; any other extern is the user's own C, which orlith cannot link.
TEST(NativeSubset, ExternsAgainstTheCLibraryAndTheUsersOwnC) {
    const struct {
        std::string source;
        std::string expected;
    } cases[] = {
        {"extern fn abs(x: Float) -> Float\nprint(abs(-2.0))\n",
         "1:1: 'extern fn abs(x: Float) -> Float' does not match the C library's 'int abs(int)', so this program "
         "cannot be compiled natively"},
        {"extern fn exit(code: Int) -> Int\nprint(exit(1))\n",
         "1:1: 'extern fn exit(code: Int) -> Int' does not match the C library's 'void exit(int)', so this program "
         "cannot be compiled natively"},
        {"extern fn pow(a: Float) -> Float\nprint(pow(2.0))\n",
         "1:1: 'extern fn pow(a: Float) -> Float' does not match the C library's 'double pow(double, double)', so "
         "this program cannot be compiled natively"},
        {"extern fn puts(s: List[Int]) -> Int\nprint(puts([1]))\n",
         "1:1: 'extern fn puts(s: List[Int]) -> Int' does not match the C library's 'int puts(const char*)', so "
         "this program cannot be compiled natively"},
        // As declared, a result left out or Unit, further arguments of "...".
        {"extern fn abs(x: Int) -> Int\nextern fn exit(code: Int)\nextern fn puts(s: String) -> Unit\n"
         "extern fn printf(f: String, n: Int, x: Float) -> Int\nprint(abs(-2))\nputs(\"a\")\n"
         "print(printf(\"%d %f\", 1, 2.0))\nexit(0)\n",
         ""},
        {"extern fn my_add(a: Int, b: Int) -> Int\nprint(my_add(1, 2))\n",
         "2:7: the extern function 'my_add' is not part of the C runtime, so orlith cannot link a program that "
         "calls it; use --emit-c (or --freestanding) and link the C with your own code"},
        // Declared but never called, it needs no definition.
        {"extern fn my_add(a: Int, b: Int) -> Int\nprint(1)\n", ""},
        // Named like a built-in of the machine: that built-in, which C has
        // under another name; the refusal names the declaration.
        {"extern fn os_exit(code: Int)\nos_exit(1)\n",
         "1:1: the extern function 'os_exit' is named like a built-in, so this program cannot be compiled natively"},
        {"extern fn str_trim(s: String) -> String\nfn main() -> Int:\n    print(str_trim(\" a \"))\n    return 0\n",
         "1:1: the extern function 'str_trim' is named like a built-in, so this program cannot be compiled natively"},
    };
    for (const auto& c : cases) EXPECT_EQ(refusal(c.source), c.expected) << c.source;
    // Where the user links the C, their own functions are theirs to define.
    const std::string own = "extern fn my_add(a: Int, b: Int) -> Int\nprint(my_add(1, 2))\n";
    EXPECT_EQ(refusal(own, {false, false, true}), "");
    EXPECT_EQ(refusal(own, kFreestanding), "");
    // But not under the names of the runtime and the generated C, called or not.
    for (const char* source : {"extern fn ol_str_drop(x: Int) -> Int\nprint(1)\n",
                               "extern fn ol__held0() -> Int\nprint(ol__held0())\n"}) {
        const std::string name = std::string(source).substr(10, std::string(source).find('(') - 10);
        const std::string expected = "1:1: the extern function '" + name +
                                     "' cannot be compiled natively; the generated C keeps the names that start with "
                                     "'ol_' for its own";
        EXPECT_EQ(refusal(source), expected);
        EXPECT_EQ(refusal(source, {false, false, true}), expected);
        EXPECT_EQ(refusal(source, kFreestanding), expected);
    }
}

// A top-level `let` of a function's name replaces the function for the
// rest of the run: refused at the `let`, never at a call it breaks.
TEST(NativeSubset, AGlobalThatTakesAFunctionsName) {
    const struct {
        std::string source;
        std::string expected;
    } cases[] = {
        {"fn f() -> Int:\n    return 1\n\nfn g() -> Int:\n    return f()\n\nprint(g())\nlet f = \"x\"\nprint(g())\n",
         "8:1: the global 'f' takes the name of the function 'f', so this program cannot be compiled natively"},
        {"fn f() -> Int:\n    return 1\n\nlet f = 5\nprint(f)\n",
         "4:1: the global 'f' takes the name of the function 'f', so this program cannot be compiled natively"},
        {"fn f() -> Int:\n    return 1\n\nfn main() -> Int:\n    print(f())\n    return 0\n\nlet f: Int = 5\n",
         "8:1: the global 'f' takes the name of the function 'f', so this program cannot be compiled natively"},
        // A local of that name, or a global of another, is no such `let`.
        {"fn f() -> Int:\n    return 1\n\nfn main() -> Int:\n    let f = 2\n    print(f)\n    return 0\n", ""},
        {"fn f() -> Int:\n    return 1\n\nlet g = f()\nprint(g)\n", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(refusal(c.source), c.expected) << c.source;
}

TEST(NativeSubset, NullInPlaceOfAStructIsRefused) {
    const struct {
        std::string source;
        std::string expected;
    } cases[] = {
        {std::string(kP) + "let p: P = null\n", "4:12: null in place of a struct cannot be compiled natively"},
        {std::string(kP) + "let p = P(1)\np = (null)\n", "5:5: null in place of a struct cannot be compiled natively"},
        {std::string(kP) + "fn f(p: P) -> Int:\n    return 1\n\nprint(f(null))\n",
         "7:9: null in place of a struct cannot be compiled natively"},
        {std::string(kP) + "struct Q:\n    p: P\n\nlet q = Q(null)\n",
         "7:11: null in place of a struct cannot be compiled natively"},
        {std::string(kP) + "struct Q:\n    p: P\n\nlet q = Q(P(1))\nq.p = null\n",
         "8:7: null in place of a struct cannot be compiled natively"},
    };
    for (const auto& c : cases) EXPECT_EQ(refusal(c.source), c.expected) << c.source;
}

// A value of type Any taken from a map of Bools is a Bool in native code
// (one from a map of Ints an Int): it prints and compares as one, and where
// the other kind is declared or expected, or compared with an Int, it is
// refused rather than handed to C as the wrong kind.
TEST(NativeSubset, MapBoolsWhereAnotherKindIsWantedAreRefused) {
    const struct {
        std::string source;
        std::string expected;
    } cases[] = {
        {"let m = {1: true}\nlet x: Int = map_get(m, 1)\n", "2:14: a Bool where Int is declared cannot be compiled natively"},
        {"fn f(n: Int) -> Int:\n    return n\n\nprint(f(map_values({1: true})[0]))\n",
         "4:9: a Bool where Int is declared cannot be compiled natively"},
        {"let x = 0\nx = map_keys({true: 1})[0]\n", "2:5: a Bool where Int is declared cannot be compiled natively"},
        {"let m = {1: 0}\nm[1] = map_get({1: true}, 1)\n", "2:8: a Bool where Int is declared cannot be compiled natively"},
        {"let ns: List[Int] = map_values({1: true})\n",
         "1:21: a list of Bools where List[Int] is declared cannot be compiled natively"},
        {"let m = {2: map_get({1: true}, 1)}\n",
         "1:13: a Bool where Any (an Int in native code) is declared cannot be compiled natively"},
        // A list literal of them is a list of Bools.
        {"let xs = [map_get({1: true}, 1), map_values({1: false})[0]]\nxs[0] = false\nlet ys: List[Bool] = xs\n"
         "print(xs, ys)\n",
         ""},
        {"let v = map_get({1: 5}, 1)\nv = map_get({1: true}, 1)\n",
         "2:5: a Bool where Any (an Int in native code) is declared cannot be compiled natively"},
        {"let flags = {}\nflags[1] = true\n",
         "2:12: a Bool where Any (an Int in native code) is declared cannot be compiled natively"},
        {"let b: Bool = map_get({1: 5}, 1)\n",
         "1:15: a value of type Any (an Int in native code) where Bool is declared cannot be compiled natively"},
        {"let vs = map_values({1: true})\nprint(json_stringify_int(vs[0]))\n",
         "2:26: a Bool where Int is expected cannot be compiled natively"},
        {"print(map_get({1: true}, 1) == 1)\n",
         "1:7: comparing a Bool with a value of type Any or an Int cannot be compiled natively"},
        {"let vs = map_values({1: true})\nlet w = vs[0]\nlet b: Bool = map_get({2: false}, 2)\nfor v in vs:\n"
         "    print(v)\nprint(w, b, w == b, map_get({1: false}, 1), map_keys({true: 1}))\n"
         "print(json_stringify_bool(map_get({1: true}, 1)))\n",
         ""},
        // An empty list literal is a List[Any] too, and holds no Int.
        {"let none: List[Bool] = []\nprint(none)\n", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(refusal(c.source), c.expected) << c.source;
}

// A value of type Any is an Int or a Bool in native code: stored where
// another type is declared, or walked by a for (a list or a text only when
// it runs), it is refused rather than handed to C as the wrong kind. An Int
// or a Bool declared, or no type written, compiles.
TEST(NativeSubset, AnyValuesWalkedOrStoredAsAnotherKindAreRefused) {
    const std::string any = "let vs = map_values({1: 5})\n";
    const struct {
        std::string source;
        std::string expected;
    } cases[] = {
        {any + "for x in vs[0]:\n    print(x)\n", "2:10: a 'for' over a value of type Any cannot be compiled natively"},
        {any + "let s: String = vs[0]\n", "2:17: a value of type Any where String is declared cannot be compiled natively"},
        {any + "let xs: List[Int] = [1]\nxs = vs[0]\n",
         "3:6: a value of type Any where List[Int] is declared cannot be compiled natively"},
        {any + "let f: Float = map_get({1: 2}, 1)\n",
         "2:16: a value of type Any where Float is declared cannot be compiled natively"},
        {any + "fn f(s: String) -> Int:\n    return len(s)\n\nprint(f(vs[0]))\n",
         "5:9: a value of type Any where String is declared cannot be compiled natively"},
        {any + "let xs: List[String] = vs\n",
         "2:24: a value of type List[Any] where List[String] is declared cannot be compiled natively"},
        {any + "fn f(xs: List[String]) -> Int:\n    return len(xs)\n\nprint(f(map_keys({1: 2})))\n",
         "5:9: a value of type List[Any] where List[String] is declared cannot be compiled natively"},
        {any + "let n: Int = vs[0]\nlet b: Bool = map_get({1: true}, 1)\nlet v = vs[0]\nlet ns: List[Int] = vs\n"
               "print(n, b, v, ns)\n", ""},
        {any + "for v in vs:\n    print(v)\n", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(refusal(c.source), c.expected) << c.source;
}

// An empty literal is a List[Any] or a Map[Any, Any] to the checker and
// holds nothing: it takes the type declared or expected wherever it stands.
TEST(NativeSubset, EmptyLiteralsTakeTheTypeWhereTheyStand) {
    const std::string kBag = "struct Bag:\n    names: List[String]\n    flags: Map[Int, Bool]\n\n";
    const std::string kCount = "fn count(xs: List[String]) -> Int:\n    return len(xs)\n\n";
    const Case cases[] = {
        {"let xs: List[String] = []\nprint(len(xs))\n", ""},
        {"let xs: List[String] = ([])\nxs = []\nxs = [\"a\"]\nprint(xs)\n", ""},
        {"let xs: List[Int] = []\nlet bs: List[Bool] = []\nprint(xs, bs)\n", ""},
        {"let m: Map[Int, Int] = {}\nlet f: Map[Bool, Bool] = {}\nm = {}\nm[1] = 2\nf[true] = false\nprint(m, f)\n", ""},
        {kCount + "print(count([]))\n", ""},
        {kCount + "fn main():\n    let n = count([])\n    print(n)\n", ""},
        {kBag + "let b = Bag([], {})\nb.names = []\nb.flags = {}\nprint(len(b.names), b.flags)\n", ""},
        {"fn f(m: Map[Int, Bool], bs: List[Bool]) -> Int:\n    return len(m) + len(bs)\n\nprint(f({}, []))\n", ""},
        // Nested, the outer list or map has no C form, whatever the inner one.
        {"let xss: List[List[String]] = [[]]\n", "1:10: a list of lists cannot be compiled natively"},
        {"let m: Map[Int, List[Int]] = {1: []}\n", "1:8: a map of lists cannot be compiled natively"},
        // With no type where it stands, it keeps its own: natively Ints.
        {"let xs = []\nxs = [\"a\"]\n",
         "2:6: a value of type List[String] where List[Any] (Ints in native code) is declared cannot be compiled "
         "natively"},
        {"let m = {}\nm = {1: \"a\"}\n",
         "2:5: a value of type Map[Int, String] where Map[Any, Any] (Ints in native code) is declared cannot be "
         "compiled natively"},
        {"let m = {}\nm[1] = \"a\"\n",
         "2:8: a value of type String where Any (an Int in native code) is declared cannot be compiled natively"},
    };
    for (const Case& c : cases) EXPECT_EQ(refusal(c.source), c.expected) << c.source;
}

// A value of type Any that holds a map's Bools is a Bool natively: it goes
// where a Bool goes, and a loop over it, or a value of another kind put
// where it is held, is refused in the check's own words (gcc failed on them).
TEST(NativeSubset, MapBoolsAsAnyEverywhereAnAnyGoes) {
    const std::string kMaps = "let m = {1: true, 2: false}\nlet k = {true: 1}\nlet av = map_get(m, 1)\n";
    const Case cases[] = {
        {"for e in map_get({1: true}, 1):\n    print(e)\n",
         "1:10: a 'for' over a value of type Any cannot be compiled natively"},
        {"for e in map_keys({true: 1})[1]:\n    print(e)\n",
         "1:10: a 'for' over a value of type Any cannot be compiled natively"},
        {"for e in map_values({1: true})[0]:\n    print(e)\n",
         "1:10: a 'for' over a value of type Any cannot be compiled natively"},
        {kMaps + "for e in av:\n    print(e)\n", "4:10: a 'for' over a value of type Any cannot be compiled natively"},
        {kMaps + "let w = av\nfor e in w:\n    print(e)\n",
         "5:10: a 'for' over a value of type Any cannot be compiled natively"},
        {kMaps + "for lv in map_values(m):\n    for e in lv:\n        print(e)\n",
         "5:14: a 'for' over a value of type Any cannot be compiled natively"},
        // Another kind put where such a value is held.
        {kMaps + "av = \"s\"\n",
         "4:6: a value of type String where Any (a Bool in native code) is declared cannot be compiled natively"},
        {kMaps + "let w = av\nw = [1]\n",
         "5:5: a value of type List[Int] where Any (a Bool in native code) is declared cannot be compiled natively"},
        {kMaps + "av = null\n", "4:6: null where Any (a Bool in native code) is declared cannot be compiled natively"},
        {kMaps + "let vs = map_values(m)\nvs = [\"s\"]\n",
         "5:6: a value of type List[String] where List[Any] (Bools in native code) is declared cannot be compiled "
         "natively"},
        // Where an Int is counted with.
        {kMaps + "print(range(av))\n", "4:13: a Bool where Int is expected cannot be compiled natively"},
        {"print(range(0, 3, map_get({1: true}, 1)))\n", "1:19: a Bool where Int is expected cannot be compiled natively"},
        {kMaps + "print(array_new(av, 1))\n", "4:17: a Bool where Int is expected cannot be compiled natively"},
        // An Int of type Any asserted as a Bool or compared with one.
        {"assert(map_get({1: 5}, 1))\n",
         "1:8: a value of type Any (an Int in native code) where Bool is expected cannot be compiled natively"},
        {"assert_eq(map_get({1: 5}, 1), true)\n",
         "1:1: comparing a Bool with a value of type Any or an Int cannot be compiled natively"},
        {kMaps + "assert_ne(1, av)\n", "4:1: comparing a Bool with a value of type Any or an Int cannot be compiled natively"},
        // Everywhere else a Bool goes, it builds.
        {kMaps + "let z: Bool = m.get(1)\nlet y = map_values(m)[1]\ny = av\nshow(z, y, k.keys()[0], m.values()[1])\n"
                 "let bs = array_new(2, av)\nbs[0] = map_get(m, 2)\nlet m2 = {5: false}\nm2[5] = av\n"
                 "if map_has(k, av):\n    print(bs, m2, av == true, map_get(k, av), map_has(k, av))\n"
                 "assert(av)\nassert_eq(av, true)\n"
                 "let c = channel_new()\nlet sent = channel_send_bool(c, av)\nmap_remove(k, av)\n"
                 "print(json_stringify_bool(av), sent)\nfor lv in map_values(m):\n    let w = lv\n    w = false\n"
                 "    print(w, lv)\n",
         ""},
        // A value of type Any (an Int natively) kept apart by nothing: it is no holder.
        {"fn main():\n    let m3 = {5: 3}\n    let av = map_get({1: 5}, 1)\n    m3[5] = av\n    print(m3, av)\n", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(refusal(c.source), c.expected) << c.source;
}

// The kinds a map's keys cannot be, one word each.
TEST(NativeSubset, MapKeyKindsAreNamedInTheSingular) {
    const Case cases[] = {
        {"let m = {1.5: 1}\n", "1:9: a map with Float keys cannot be compiled natively"},
        {"let m: Map[List[Int], Int] = {}\n", "1:8: a map with list keys cannot be compiled natively"},
        {std::string(kP) + "let m: Map[P, Int] = {}\n", "4:8: a map with struct keys cannot be compiled natively"},
        {"let m: Map[Map[Int, Int], Int] = {}\n", "1:8: a map with map keys cannot be compiled natively"},
        {"let m = {\"a\": 1}\n", "1:9: a map with String keys cannot be compiled natively"},
        {"let m = {1: 1.5}\n", "1:9: a map of Floats cannot be compiled natively"},
        {"let m: Map[Int, List[Int]] = {}\n", "1:8: a map of lists cannot be compiled natively"},
    };
    for (const Case& c : cases) EXPECT_EQ(refusal(c.source), c.expected) << c.source;
}

// The assertions have a runtime function per kind of value they compare.
TEST(NativeSubset, AssertionsAndArrayNewByTheirArguments) {
    EXPECT_EQ(refusal("assert(true)\nassert(true, \"m\")\nassert_eq(1, 2, \"m\")\nassert_ne(\"a\", \"b\")\n"
                      "assert_eq(1.5, 2.5)\nassert_ne(true, false, \"m\")\nlet xs = array_new(2, \"\")\n"
                      "let ys = array_new(2, true)\n"),
              "");
    EXPECT_EQ(refusal("assert_eq([1], [1])\n"), "1:1: 'assert_eq' is not available in native code with these arguments");
}

TEST(NativeSubset, RefusalsInAnIncludedFileNameTheFile) {
    Program program = test::parse("let xs = [1]\nfn add(ys: List[Int]):\n    push(ys, 2)\n\nadd(xs)\n");
    program.items[1].origin = "/pkgs/lib.ol";
    auto checked = check_native_subset(program, {});
    ASSERT_FALSE(checked);
    EXPECT_EQ(checked.error(),
              std::string("/pkgs/lib.ol:3:5: in function 'add': 'push' is not available in native code") + kPushHint);
    // A refusal of a declaration points at it, in its own file.
    Program externs = test::parse("print(1)\nextern fn abs(x: Float) -> Float\nprint(abs(2.0))\n");
    externs.items[1].origin = "/pkgs/c.ol";
    checked = check_native_subset(externs, {});
    ASSERT_FALSE(checked);
    EXPECT_EQ(checked.error(), "/pkgs/c.ol:2:1: 'extern fn abs(x: Float) -> Float' does not match the C library's "
                               "'int abs(int)', so this program cannot be compiled natively");
}

// The refusal of a map read whose key may be missing, at `at`, inside `main`.
std::string missing_key(const char* at, const char* read = "map_get") {
    return std::string(at) + ": " + in("main") + "'" + read +
           "' of a key the map may not hold cannot be compiled natively; the machine gives null for a missing "
           "key, which native code has no value for, so read it under 'if map_has(map, key)' or compare it with null";
}

// A map read of a missing key gives null on the machine, which native code
// cannot hold: a read builds where its key is sure to be there (tested,
// walked, stored or written in the literal, and nothing since may take it
// out or bind the names again), or where it is dropped, compared or printed.
TEST(NativeSubset, MapReadsOfKeysThatMayBeMissing) {
    const std::string kMain = "fn main():\n    let m = {1: 0, 2: 5}\n    let k = 3\n";
    // Functions that take a key out of a global map, themselves or through a call, and one that does not.
    const std::string kRemovers =
        "let g = {1: 1}\n\nstruct Bag:\n    n: Int\n\nfn Bag_drop(b: Bag) -> Int:\n    return forget(b.n)\n\n"
        "fn forget(n: Int) -> Int:\n    map_remove(g, n)\n    return 0\n\nfn shown(n: Int) -> Int:\n"
        "    print(n)\n    return n\n\n";
    const std::string kRenew =
        "let g = {1: 1}\nlet key = 1\n\nfn renew() -> Int:\n    g = {key: 0}\n    key = 2\n    return 0\n\nfn main():\n";
    const Case cases[] = {
        // Sure to be there.
        {kMain + "    if map_has(m, k):\n        let v: Int = map_get(m, k)\n        print(v + 1)\n", ""},
        {kMain + "    if m.has(k) and m.contains(1):\n        print(m.get(k), map_get(m, 1))\n", ""},
        {kMain + "    if k == 0:\n        print(0)\n    elif map_has(m, k):\n        print(map_get(m, k))\n", ""},
        {kMain + "    if not map_has(m, k):\n        print(0)\n    else:\n        print(map_get(m, k))\n", ""},
        {kMain + "    for i in range(3):\n        if not map_has(m, i):\n            continue\n"
                 "        print(map_get(m, i))\n",
         ""},
        {kMain + "    while map_has(m, k):\n        print(map_get(m, k))\n        map_remove(m, k)\n", ""},
        {kMain + "    for key in map_keys(m):\n        print(map_get(m, key))\n    for key in m.keys():\n"
                 "        m[key] = m.get(key)\n",
         ""},
        {kMain + "    print(map_get(m, 2), map_get({true: false}, true))\n    m[k] = 7\n    print(m.get(k))\n", ""},
        {kMain + "    m = {4: 1}\n    print(map_get(m, 4))\n", ""},
        {kRemovers + kMain + "    if map_has(m, k):\n        print(shown(map_get(m, k)))\n", ""},
        {kMain + "    m[-1] = 3\n    print(map_get(m, -1), map_get({-2: true}, -2), map_get(m, 2))\n", ""},
        // Dropped, compared or printed: native code answers as the machine does.
        {kRemovers + kMain + "    print(shown(2), map_get(m, k), len(\"ab\"), m.get(k + 1))\n    show(map_get(m, shown(k)))\n", ""},
        {kMain + "    map_get(m, k)\n    print(map_get(m, k) == null, map_get(m, 1) != null, null == m.get(k))\n"
                 "    print(map_get(m, k) == 0, 5 != map_get(m, k), m.get(k) == 0)\n",
         ""},
        // Not sure to be there.
        {kMain + "    print([map_get(m, k)])\n", missing_key("4:12")},
        {kMain + "    let x: Int = m.get(k)\n", missing_key("4:18", "get")},
        {kMain + "    print([map_get(m, 9)])\n", missing_key("4:12")},
        {kMain + "    if map_has(m, k):\n        map_remove(m, k)\n        print([map_get(m, k)])\n", missing_key("6:16")},
        {kMain + "    if map_has(m, 1):\n        m.remove(2)\n        print([map_get(m, 1)])\n", missing_key("6:16")},
        {kRemovers + kMain + "    if map_has(g, 1):\n        print([forget(5), map_get(g, 1)])\n",
         missing_key("21:27")},
        {kRemovers + kMain + "    let b = Bag(1)\n    if map_has(g, 1):\n        print([b.drop(), map_get(g, 1)])\n",
         missing_key("22:26")},
        {kRemovers + kMain + "    if map_has(g, 1) and forget(1) == 0:\n        print([map_get(g, 1)])\n",
         missing_key("21:16")},
        {kMain + "    if map_has(m, k):\n        k = 9\n        print([map_get(m, k)])\n", missing_key("6:16")},
        {kMain + "    if map_has(m, k):\n        let m = {0: 0}\n        print([map_get(m, k)])\n", missing_key("6:16")},
        {kMain + "    if map_has(m, k):\n        for i in range(2):\n            print([map_get(m, k)])\n"
                 "            map_remove(m, 1)\n",
         missing_key("6:20")},
        {kMain + "    for key in map_keys(m):\n        print([map_get(m, key)])\n        map_remove(m, 1)\n",
         missing_key("5:16")},
        {kMain + "    if not map_has(m, k):\n        print(0)\n    print([map_get(m, k)])\n", missing_key("6:12")},
        {kMain + "    if map_has(m, k) or k == 1:\n        print([map_get(m, k)])\n", missing_key("5:16")},
        {kMain + "    print(map_get(m, 1) == map_get(m, k))\n", missing_key("4:28")},
        // A function that binds the global map, or the global key, anew.
        {kRenew + "    if map_has(g, 1):\n        print([renew(), map_get(g, 1)])\n", missing_key("11:25")},
        {kRenew + "    g[key] = renew()\n    print([map_get(g, key)])\n", missing_key("11:12")},
        {kRenew + "    g[key] = 5\n    print(map_get(g, key))\n", ""},
        {kMain + "    print(map_get(m, k) == \"a\")\n", missing_key("4:11")},
        // Printed, when nothing after it in the print may run the program's code.
        {kRemovers + kMain + "    print(map_get(m, k), m.get(1), shown(1))\n", missing_key("20:11")},
    };
    for (const Case& c : cases) EXPECT_EQ(refusal(c.source), c.expected) << c.source;
}

// A function with a result that may end without a return gives no value on
// the machine; its result may be dropped, never used.
TEST(NativeSubset, AResultThatMayBeMissingIsNeverUsed) {
    const std::string kMaybe = "fn f(n: Int) -> Int:\n    if n > 0:\n        return 1\n\n";
    const struct {
        std::string source;
        std::string expected;
    } cases[] = {
        {kMaybe + "print(f(1))\n", "5:7: using the result of 'f', which can end without returning a value, cannot "
                                   "be compiled natively"},
        {kMaybe + "let x = f(1) + 1\n", "5:9: using the result of 'f', which can end without returning a value, "
                                        "cannot be compiled natively"},
        {"fn f(n: Int) -> Int:\n    while true:\n        if n > 0:\n            break\n        return 1\n\n"
         "print(f(1))\n",
         "7:7: using the result of 'f', which can end without returning a value, cannot be compiled natively"},
        {kMaybe + "f(1)\n", ""},
        {"fn f(n: Int) -> Int:\n    if n > 0:\n        return 1\n    elif n < 0:\n        return 2\n    else:\n"
         "        throw \"zero\"\n\nprint(f(1))\n",
         ""},
        {"fn f(n: Int) -> Int:\n    while (true):\n        for i in range(3):\n            break\n        return n\n\n"
         "print(f(1))\n",
         ""},
        {"fn f(n: Int) -> Int:\n    try:\n        return 10 / n\n    catch e:\n        return 0\n\nprint(f(1))\n", ""},
        {"fn f(n: Int):\n    if n > 0:\n        return\n\nf(1)\n", ""},
        // A call that never comes back ends its path.
        {kMaybe.substr(0, kMaybe.size() - 1) + "    panic(\"bad\")\n\nprint(f(1))\n", ""},
        {kMaybe.substr(0, kMaybe.size() - 1) + "    os_exit(3)\n\nprint(f(1))\n", ""},
        {"fn fail(why: String):\n    throw why\n\nfn stop() -> Int:\n    fail(\"x\")\n\n" +
             kMaybe.substr(0, kMaybe.size() - 1) + "    stop()\n\nprint(f(1))\n",
         ""},
        // ... not one that may come back, nor a call inside another statement.
        {"fn note():\n    print(1)\n\n" + kMaybe.substr(0, kMaybe.size() - 1) + "    note()\n\nprint(f(1))\n",
         "9:7: using the result of 'f', which can end without returning a value, cannot be compiled natively"},
        {"fn fail() -> Int:\n    if true:\n        return 1\n    throw \"x\"\n\n" + kMaybe.substr(0, kMaybe.size() - 1) +
             "    fail()\n\nprint(f(1))\n",
         "11:7: using the result of 'f', which can end without returning a value, cannot be compiled natively"},
        {kMaybe.substr(0, kMaybe.size() - 1) + "    if n < 0:\n        panic(\"bad\")\n\nprint(f(1))\n",
         "7:7: using the result of 'f', which can end without returning a value, cannot be compiled natively"},
    };
    for (const auto& c : cases) EXPECT_EQ(refusal(c.source), c.expected) << c.source;
}

// A map or struct read before a later argument: read where the call uses it
// when the argument changes it in place, held before when the argument
// reassigns it; one that both changes it and reassigns it, and a store into a
// value the stored value reassigns, are refused.
TEST(NativeSubset, AGlobalReassignedByALaterArgument) {
    const std::string head =
        "struct Q:\n    v: Int\n\nstruct P:\n    q: Q\n    m: Map[Int, Int]\n\nlet p = P(Q(1), {1: 1})\n"
        "let m = {1: 1}\n\nfn f(a: P, b: Int) -> Int:\n    return b\n\nfn fq(a: Q, b: Int) -> Int:\n    return b\n\n"
        "fn fm(a: Map[Int, Int], b: Int) -> Int:\n    return b\n\n";
    const std::string tail = ", so this program cannot be compiled natively";
    const struct {
        std::string body;  // of `fn g() -> Int`; h() calls g()
        std::string use;   // the last line
        std::string expected;
    } cases[] = {
        {"    p = P(Q(2), {})\n", "print(f(p, g()))\n", ""},
        {"    p.q.v = 2\n", "print(f(p, g()))\n", ""},
        {"    p.q = Q(2)\n    p.m[2] = 2\n", "print(fq(p.q, g()))\n", ""},
        {"    p.q.v = 2\n    p = P(Q(2), {})\n", "print(f(p, g()))\n", "28:9: 'p' is both changed in place and reassigned by a later argument" + tail},
        {"    p.m[2] = 2\n    p = P(Q(2), {})\n", "print(f(p, h()))\n", "28:9: 'p' is both changed in place and reassigned by a later argument" + tail},
        {"    p.m[2] = 2\n    p.m = {}\n", "print(fm(p.m, g()))\n", "28:10: 'p.m' is both changed in place and reassigned by a later argument" + tail},
        {"    m[2] = 2\n    m = {}\n", "print(fm(m, h()))\n", "28:10: 'm' is both changed in place and reassigned by a later argument" + tail},
        {"    m.remove(1)\n    m = {}\n", "print(m, g())\n", "28:7: 'm' is both changed in place and reassigned by a later argument" + tail},
        {"    map_remove(m, 1)\n    m = {}\n", "print(m[g()])\n", "28:7: 'm' is both changed in place and reassigned by a later argument" + tail},
        {"    p.q.v = 2\n    p.q = Q(3)\n", "print(p.q.v, fq(p.q, g()))\n", "28:17: 'p.q' is both changed in place and reassigned by a later argument" + tail},
        {"    p.q.v = 2\n    p = P(Q(2), {})\n", "print(g(), f(p, 0))\n", ""},
        {"    m = {}\n    m[2] = 2\n", "print(m.remove(g()))\n", "28:7: 'm' is reassigned by a later argument" + tail},
        {"    p = P(Q(2), {})\n", "p.q = Q(g())\n", "27:1: 'p' is reassigned while a value is stored into it" + tail},
        {"    m = {}\n", "m[g()] = 1\n", "27:1: 'm' is reassigned while a value is stored into it" + tail},
        {"    p.q = Q(2)\n", "p.q.v = g()\n", "27:1: 'p.q' is reassigned while a value is stored into it" + tail},
        {"    p.q.v = 2\n", "p.q.v = g()\n", ""},
        {"    let p = P(Q(2), {})\n    p.q.v = 3\n    return fq(p.q, 0)\n", "print(f(p, g()))\n", ""},
    };
    for (const auto& c : cases) {
        const std::string source =
            head + "fn g() -> Int:\n" + c.body + "    return 1\n\nfn h() -> Int:\n    return g()\n\n" + c.use;
        EXPECT_EQ(refusal(source), c.expected) << source;
    }
}

// A method call runs the function the checker resolves by its receiver's
// struct: only that function's changes count against an earlier read.
TEST(NativeSubset, AMethodCallRunsTheFunctionOfItsReceiversStruct) {
    const std::string head =
        "struct A:\n    n: Int\n\nstruct B:\n    n: Int\n\nlet m = {1: 1}\n\nfn A_step(a: A) -> Int:\n    return 1\n\n"
        "fn B_step(b: B) -> Int:\n    m[2] = 2\n    m = {}\n    return 1\n\n"
        "fn fm(a: Map[Int, Int], b: Int) -> Int:\n    return b\n\n";
    const std::string refused =
        "'m' is both changed in place and reassigned by a later argument, so this program cannot be compiled natively";
    const Case cases[] = {
        {"print(fm(m, A(1).step()))\n", ""},
        {"print(fm(m, B(1).step()))\n", "20:10: " + refused},
        // The receiver's type in the scopes where the call stands.
        {"fn main():\n    let a = A(1)\n    print(fm(m, a.step()))\n", ""},
        {"fn main():\n    let a = B(1)\n    if true:\n        let a = A(1)\n        print(fm(m, a.step()))\n", ""},
        {"fn main():\n    let a = A(1)\n    let a = B(1)\n    print(fm(m, a.step()))\n",
         "23:14: " + in("main") + refused},
        {"fn main(a: A, b: B):\n    print(fm(m, b.step()))\n", "21:14: " + in("main") + refused},
    };
    for (const auto& c : cases) EXPECT_EQ(refusal(head + c.source), c.expected) << head + c.source;
}

// A value that holds a struct's part only for a moment sees no later store
// into that struct; one that keeps it, or a later print argument that changes
// it before the print, still does.
TEST(NativeSubset, HoldersThatDropAStructsPart) {
    const std::string head =
        "struct In:\n    a: Int\n\nstruct S1:\n    k: Int\n    inner: In\n\nstruct G:\n    inner: In\n\n"
        "struct Row:\n    k: Int\n    v: List[Int]\n\nstruct H:\n    s: S1\n\nlet g = G(In(1))\n\n"
        "fn bump() -> Int:\n    g.inner.a = 2\n    return 0\n\n";
    const Case cases[] = {
        {"print(S1(1, g.inner))\ng.inner.a = 9\n", ""},
        {"print(H(S1(1, g.inner)), 3)\ng.inner.a = 9\n", ""},
        {"fn main():\n    let r = Row(1, [1])\n    let xs = r.v\n    r.k = 5\n    print(xs[0])\n", ""},
        {"fn make() -> Row:\n    let xs = array_new(2, 0)\n    return Row(1, xs)\n\n"
         "fn main():\n    let r = make()\n    r.k = 5\n",
         ""},
        // (The first store into the value held twice is the one reported.)
        {"print(S1(1, g.inner), bump())\n", shared("21:5", "g", "bump")},
        {"let s = S1(1, g.inner)\ng.inner.a = 9\nprint(bump())\n", shared("21:5", "g", "bump")},
    };
    for (const auto& c : cases) EXPECT_EQ(refusal(head + c.source), c.expected) << head + c.source;
}

// A written type name that no struct of the program declares holds only null
// on the machine; C has no such type.
TEST(NativeSubset, ATypeNamingNoStructIsRefused) {
    EXPECT_EQ(refusal("fn f(p: Nope) -> Int:\n    return 1\n\nprint(f(null))\n"),
              "1:9: in function 'f': the type 'Nope', which names no struct of the program, cannot be compiled "
              "natively");
    EXPECT_EQ(refusal("struct P:\n    q: Gone\n"),
              "2:8: the type 'Gone', which names no struct of the program, cannot be compiled natively");
    EXPECT_EQ(refusal("fn main(c: Color) -> Int:\n    return c.r\n"), "");
}

}  // namespace
}  // namespace orlith::native
