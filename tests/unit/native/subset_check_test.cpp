// The programs native code refuses: stores into values another holder may
// see, and built-ins the C runtime lacks; and the ones it keeps.
#include "native/subset_check.h"

#include <gtest/gtest.h>

#include <string>

#include "parse_source.h"

namespace orlith::native {
namespace {

constexpr const char* kCounter = "struct Counter:\n    n: Int\n    label: String\n\n";

std::string refusal(const std::string& source, bool freestanding = false) {
    auto checked = check_native_subset(test::parse(source), freestanding);
    return checked ? std::string() : checked.error();
}

std::string shared(const char* at, const char* name) {
    return std::string(at) + ": '" + name +
           "' is shared on the virtual machine but copied in native code, so this program cannot be compiled natively";
}

TEST(NativeSubset, StoresThatAnotherHolderWouldSeeAreRefused) {
    const struct {
        std::string source;
        std::string expected;
    } cases[] = {
        // Through a parameter: a field store, an element store, a map insert, a map removal.
        {std::string(kCounter) + "fn bump(c: Counter):\n    c.n = c.n + 1\n", shared("6:5", "c")},
        {"fn set(xs: List[Int]):\n    xs[0] = 1\n", shared("2:5", "xs")},
        {"fn add_key(m: Map[Int, Int], k: Int, v: Int):\n    m[k] = v\n", shared("2:5", "m")},
        {"fn drop(m: Map[Int, Int]):\n    map_remove(m, 1)\n", shared("2:5", "m")},
        {"fn drop(m: Map[Int, Int]):\n    m.remove(1)\n", shared("2:5", "m")},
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
                                 "fn main():\n    g.n = 2\n",
         shared("10:5", "g")},
        // A parameter kept in the value a function returns, through a local.
        {std::string(kCounter) + "struct Holder:\n    c: Counter\n\n"
                                 "fn wrap(c: Counter) -> Holder:\n    let d = c\n    return Holder(d)\n\n"
                                 "let c = Counter(1, \"x\")\nlet h = wrap(c)\nc.n = 5\n",
         shared("14:1", "c")},
        // The first store in the source is the one reported.
        {std::string(kCounter) + "fn a(c: Counter):\n    c.n = 1\n\nfn b(c: Counter):\n    c.n = 2\n",
         shared("6:5", "c")},
        // Built-ins the C runtime has no function for.
        {"let xs = [1]\npush(xs, 2)\n", "2:1: 'push' is not available in native code"},
        {"let xs = [1]\nxs.push(2)\n", "2:1: 'push' is not available in native code"},
        {"fn f() -> Int:\n    return len(str_split(\"a\", \",\")) + abs(1)\n",
         "2:39: 'abs' is not available in native code"},
    };
    for (const auto& c : cases) EXPECT_EQ(refusal(c.source), c.expected) << c.source;
    // Bare-metal code has no window.
    EXPECT_EQ(refusal("print(gui_get_fps())\n", false), "");
    EXPECT_EQ(refusal("print(gui_get_fps())\n", true), "1:7: 'gui_get_fps' is not available in native code");
}

TEST(NativeSubset, ValuesAProgramMadeItselfMayChange) {
    const std::string accepted[] = {
        std::string(kCounter) + "let c = Counter(1, \"fresh\")\nc.n = 2\nprint(c.n)\n",
        std::string(kCounter) + "fn make(n: Int) -> Counter:\n    let c = Counter(n, \"made\")\n    c.n = c.n + 1\n"
                                "    return c\n\nfn show_it(c: Counter):\n    print(c.n, c.label)\n\n"
                                "let c = make(1)\nc.label = \"changed\"\nshow_it(c)\n",
        "let m = {1: 1}\nm[2] = 2\nmap_remove(m, 1)\nlet xs = [1, 2]\nxs[0] = len(m)\nprint(m, xs)\n",
        // Only reading through parameters and aliases.
        std::string(kCounter) + "fn total(c: Counter, xs: List[Int]) -> Int:\n    let d = c\n    return d.n + xs[0]\n",
        // A global changed in place by a function.
        std::string(kCounter) + "let player = Counter(0, \"p\")\nfn step():\n    player.n = player.n + 1\n\n"
                                "step()\nprint(player.n)\n",
        // Strings and tuples are copied on the machine too.
        "fn f(s: String) -> String:\n    let t = s\n    return t + \"!\"\n",
        "extern fn puts(s: String) -> Int\nputs(\"hi\")\n",
        "let xs = range(3)\nlet s = input()\nprint(len(xs), s.trim(), s.len(), {1: 2}.get(1))\n",
    };
    for (const std::string& source : accepted) EXPECT_EQ(refusal(source), "") << source;
}

}  // namespace
}  // namespace orlith::native
