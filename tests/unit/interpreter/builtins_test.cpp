// Built-ins that need a sink, scripted input or the shared generator.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "address_space.h"
#include "net/url_coding.h"
#include "runtime/random.h"
#include "support.h"

namespace orlith::test {
namespace {

using Lines = std::vector<std::string>;

TEST(Builtins, OutputSink) {
    EXPECT_EQ(run("show(1, \"a\", true)\nshow()\nextern fn puts(v: Any) -> Int\nshow(\"x\")\nprint(puts(3.0))\n").lines,
              (Lines{"1 a true", "", "x", "3", "0"}));
}

TEST(Builtins, InputSink) {
    EXPECT_EQ(run("print(io_read_int(), io_read_int(), io_read_line())\n", {"42", "abc"}).lines,
              (Lines{"42 0 "}));
    EXPECT_EQ(run("print(io_read_line())\n", {"x\r"}).lines, (Lines{"x\r"}));
    EXPECT_EQ(run("let n = enter(\"Name? \")\nprint(n)\n", {"Ada"}).lines, (Lines{"Name? ", "Ada"}));
    EXPECT_EQ(run("print(io_read_char())\nprint(io_read_line())\n", {"h\xc3\xa9llo", "next"}).lines,
              (Lines{"h", "next"}));
}

TEST(Builtins, CheckedMessages) {
    const std::pair<const char*, const char*> cases[] = {
        {"panic()", "Panic: Explicit panic triggered"},
        {"panic(42)", "Panic: 42"},
        {"assert(false)", "Assertion failed: assertion failed"},
        {"assert(1)", "'assert' condition must be Bool, got 'Int'"},
        {"assert_eq(1, 2)", "Assertion failed: expected `2`, got `1`"},
        {"assert_eq(1, 2, \"sum\")", "Assertion failed: expected `2`, got `1` (sum)"},
        {"assert_ne(1, 1, \"x\")", "Assertion failed: expected values to differ, but both were `1` (x)"},
        {"len(3)", "'len' not supported for type 'Int'"},
        {"range()", "'range' expects 1 to 3 arguments, got 0"},
        {"range(1.5)", "'range' expects Int, got 'Float'"},
        {"range(0, 5, 0)", "'range' step cannot be zero"},
        {"push(1, 2)", "'push' expects an Array as first argument, got 'Int'"},
        {"array_push([1])", "'push' expects 2 arguments: (array, element)"},
        {"map_keys([])", "'map_keys' expects a Map, got 'Array'"},
        {"fs_read_to_string(5)", "'fs_read_to_string' path must be String, got 'Int'"},
        {"os_sleep_ms(\"1\")", "'os_sleep_ms' ms must be Int, got 'String'"},
        {"thread_spawn(1)", "'thread_spawn' expects function name as String"},
        {"thread_join(\"1\")", "'thread_join' expects thread_id as Int"},
        {"channel_send_int(1, \"5\")", "'channel_send_int' expects int value"},
        {"channel_recv_bool()", "'channel_recv_bool' expects chan id"},
    };
    for (const auto& [call, message] : cases) {
        EXPECT_EQ(run(std::string(call) + "\n").error, std::string("Runtime error at 1:1: ") + message) << call;
    }
}

// Memory refused inside a built-in (a text of ten gigabytes replaced into
// being) or to a `+` of texts is a failure that a try catches, as on the
// virtual machine; uncaught, it ends the run in the same words. The child process of the
// death test gets an address-space limit far below the text, and ends with
// _Exit: the exit handlers and static objects it shares with the parent
// (the font files of the window built-ins, say) are the parent's to end.
#if defined(ORLITH_TEST_ADDRESS_LIMIT)
TEST(BuiltinsDeathTest, MemoryRefusedInsideABuiltinIsCatchable) {
    const std::string texts =
        "let a = \"aaaaaaaaaa\"\nlet b = str_replace(a, \"a\", a)\nlet c = str_replace(b, \"a\", b)\n"
        "let d = str_replace(c, \"a\", b)\n";
    auto run_with_little_memory = [&texts] {
        if (!limit_address_space(std::size_t{64} << 20)) std::_Exit(2);
        const Outcome caught = run(texts + "try:\n    print(len(str_replace(d, \"a\", c)))\ncatch e:\n    print(e)\n"
                                           "print(len(d))\n");
        const Outcome uncaught = run(texts + "print(len(str_replace(d, \"a\", c)))\n");
        const Outcome doubled = run("let s = \"0123456789abcdef\"\ntry:\n    while true:\n        s = s + s\n"
                                    "catch e:\n    print(e)\nprint(len(s) > 0)\n");
        const bool ok = caught.lines == Lines{"Out of memory", "1000000"} && caught.error.empty() &&
                        uncaught.lines.empty() && uncaught.error.ends_with(": Out of memory") &&
                        doubled.lines == Lines{"Out of memory", "true"} && doubled.error.empty();
        std::_Exit(ok ? 0 : 1);
    };
    EXPECT_EXIT(run_with_little_memory(), testing::ExitedWithCode(0), "");
}

// Memory refused outside every built-in (to a list literal, a text sum, a
// struct) fails at the place of the statement it was refused to, as a
// built-in's failure does at its call. What filled memory is a local: it
// is gone by the time the error is reported.
TEST(BuiltinsDeathTest, MemoryRefusedOutsideABuiltinFailsAtItsPlace) {
    struct Case {
        const char* store;   // the loop's body, from line 8 on
        const char* places;  // where the failure may be: each "L:C;"
    };
    static constexpr Case kCases[] = {
        {"        kept[i] = [i, i]\n", "8:9;"},
        {"        let s = t + t\n        kept[i] = [s]\n", "8:9;9:9;"},
        {"        if i >= 0:\n            kept[i] = [Pair(i, t)]\n", "9:13;"},
    };
    auto run_with_little_memory = [] {
        if (!limit_address_space(std::size_t{64} << 20)) std::_Exit(2);
        bool ok = true;
        for (const Case& c : kCases) {
            const Outcome filled = run(std::string("struct Pair:\n    a: Int\n    b: String\nfn fill() -> Int:\n"
                                                   "    let kept = array_new(1000000, [0])\n"
                                                   "    let t = \"0123456789abcdef\"\n    for i in range(len(kept)):\n") +
                                       c.store + "    return 0\nprint(fill())\n");
            const std::string_view prefix = "Runtime error at ", suffix = ": Out of memory";
            const std::string_view error = filled.error;
            const bool placed = error.starts_with(prefix) && error.ends_with(suffix) &&
                                std::string_view(c.places).find(std::string(error.substr(
                                    prefix.size(), error.size() - prefix.size() - suffix.size())) + ";") !=
                                    std::string_view::npos;
            if (!placed) std::fprintf(stderr, "%s-> %s\n", c.store, filled.error.c_str());
            ok = ok && placed;
        }
        std::_Exit(ok ? 0 : 1);
    };
    EXPECT_EXIT(run_with_little_memory(), testing::ExitedWithCode(0), "");
}
#endif

TEST(Builtins, Collections) {
    EXPECT_EQ(run_text("print(range(3), range(2, 5), range(5, 0, -2), range(0), range(3, 1))\n"),
              "[0, 1, 2] [2, 3, 4] [5, 3, 1] [] []");
    EXPECT_EQ(run_text("let a = array_new(3, [])\npush(a[0], 1)\nprint(a, array_new(-1, 0))\n"), "[[1], [1], [1]] []");
    EXPECT_EQ(run_text("let m = {\"a\": 1, \"b\": 2, \"c\": 3}\nprint(map_remove(m, \"b\"), m, map_remove(m, \"z\"))\n"),
              "2 {a: 1, c: 3} null");
}

TEST(Builtins, SoundAndMessageBoxLines) {
    EXPECT_EQ(run("audio_play_tone()\naudio_play_sound(\"ding\")\naudio_stop_all()\nextern fn MessageBoxA(h: Int, t: String, "
                  "c: String, k: Int) -> Int\nextern fn Beep(f: Int, d: Int) -> Int\nprint(MessageBoxA(0, \"Hello\", \"Title\", "
                  "0), Beep(1, 2))\nMessageBoxA(0)\n")
                  .lines,
              (Lines{"[AUDIO TONE: 440Hz, 100ms]", "[AUDIO SOUND: ding]", "[AUDIO STOP ALL]", "[MessageBox: Title - Hello]",
                     "1 1", "[MessageBox:  - ]"}));
}

TEST(Builtins, MemoryPortsAndConsolePort) {
    EXPECT_EQ(run_text("mem_write_u16(4096, 4660)\nprint(mem_read_u8(4096), mem_read_u8(4097), mem_read_u32(4096))\n"
                       "mem_write_u64(0, -1)\nprint(mem_read_u64(0), mem_read_u32(0))\noutb(1021, 7)\nprint(inb(1021), "
                       "inw(1020))\n"),
              "52 18 4660\n-1 4294967295\n32 1792");
    // Console-port characters extend the last line; a line feed starts one.
    EXPECT_EQ(run("outb(1016, 65)\noutb(1016, 10)\noutb(1016, 66)\n").lines, (Lines{"A", "B"}));
    EXPECT_EQ(run("outb(233, 10)\noutb(233, 88)\n").lines, (Lines{"\nX"}));
    EXPECT_EQ(run("show(\"x\")\noutb(1016, 89)\n").lines, (Lines{"xY"}));
}

TEST(Builtins, SharedRandomGenerator) {
    runtime::RAND_STATE.store(1);
    EXPECT_EQ(run_text("print(math_rand_float())\n"), "0.28083505005035947");
    runtime::RAND_STATE.store(1);
    EXPECT_EQ(run_text("print(math_rand_int(0, 9), math_rand_int(5, 5), math_rand_int(9, 1))\n"), "5 5 9");
    EXPECT_EQ(runtime::RAND_STATE.load(), 33554433u);  // one step only
}

TEST(Builtins, UrlCodingServices) {
    EXPECT_EQ(net::url_encode("a b&=/\xc3\xa9-._~"), "a%20b%26%3D%2F%C3%A9-._~");
    EXPECT_EQ(net::url_decode("+%41%4a%4A%C3%A9%FF"), " AJJ\xc3\xa9\xef\xbf\xbd");
    EXPECT_EQ(run_text("print(net_url_encode(\"a b\"), net_url_decode(\"%2B+x\"))\n"), "a%20b + x");
}

TEST(Builtins, Platform) {
    EXPECT_EQ(run_text("extern fn abs(x: Any) -> Int\nprint(to_int(2.5), to_int(-2.5), to_int(100000000000000000000.0), to_int(\"42\"), abs(-7), abs(-7.5), sqrt(16), "
                       "math_round(-0.5))\n"),
              "3 -3 9223372036854775807 0 7 0 4 -1");
    EXPECT_EQ(run_text("print(json_get_int(\"{\\\"a\\\": [1, 2.9]}\", \"a[1]\"), json_get_type(\"[]\", \"\"), "
                       "json_stringify_float(2))\n"),
              "2 array 0");
}

}  // namespace
}  // namespace orlith::test
