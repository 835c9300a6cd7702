// The C generator: section layout, statement and expression texts, and
// programs compiled with the host gcc and run.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <span>
#include <string>
#include <vector>

#include "native/build_driver.h"
#include "native/native_compiler.h"
#include "parse_source.h"
#include "platform/host.h"
#include "platform/spawn.h"

namespace orlith::native {
namespace {

std::string generate(std::string_view source, bool freestanding = false) {
    NativeCompiler compiler;
    compiler.freestanding = freestanding;
    return compiler.compile_program(test::parse(source));
}

// The generated text after the runtime header.
std::string program_part(const std::string& c) {
    const auto at = c.find("/* --- Struct Definitions & Constructors --- */");
    return at == std::string::npos ? c : c.substr(at);
}

// The body of function `name` as written in the implementations.
std::string body_of(const std::string& c, const std::string& name) {
    const auto impl = c.find("/* --- Function Implementations --- */");
    const auto head = c.find(" ol_fn_" + name + "(", impl);
    if (impl == std::string::npos || head == std::string::npos) return "";
    const auto open = c.find("{\n", head) + 2;
    const auto close = c.find("\n}\n", open);
    return c.substr(open, close - open + 1);
}

TEST(GeneratorLayout, EmptyUnitsHaveTheirSectionsInOrder) {
    const std::string hosted = generate("");
    const std::vector<std::string> sections = {
        "/* --- Struct Definitions & Constructors --- */\n",
        "typedef struct { int64_t ol_field_r; int64_t ol_field_g; int64_t ol_field_b; int64_t ol_field_a; } "
        "ol_struct_Color;\n\n",
        "/* --- Orlith GUI & 2D Graphics Engine Runtime (std:gui) --- */\n"
        "/* --- Embedded STB TrueType Vector Font Engine --- */\n#define STB_TRUETYPE_IMPLEMENTATION\n",
        "static const uint8_t ol_font8x8_sans[95][8] = {\n",
        "/* --- Extern C Declarations --- */\n\n/* --- Function Prototypes --- */\n\n",
        "/* --- Thread Trampoline Dispatcher --- */\n#ifdef _WIN32\n",
        "    volatile DWORD ret_code = 0;\n    ol_str_cursor_t ol_thread_cursor;\n"
        "    ol_str_cursor_enter(&ol_thread_cursor);\n    ol_try_frame_t ol_thread_frame;\n    ol_thread_frame.prev = NULL;\n"
        "    ol_current_try = &ol_thread_frame;\n"
        "    if (setjmp(ol_thread_frame.env) == 0) {\n    } else {\n        ol_current_try = NULL;\n"
        "        ol_thread_failed(targs->func_name, ol_thread_frame.err);\n        ret_code = (DWORD)-1;\n    }\n"
        "    ol_current_try = NULL;\n    ol_str_cursor_leave(&ol_thread_cursor);\n    ol_free(targs);\n",
        "/* --- Global Variables --- */\n\n/* --- Function Implementations --- */\n",
        "/* --- Native Entrypoint --- */\nint main(int ol__argc, char** ol__argv) {\n    ol_runtime_start();\n    #ifdef _WIN32\n"
        "        WSADATA ol__wsa_data;\n        WSAStartup(MAKEWORD(2, 2), &ol__wsa_data);\n    #endif\n"
        "    ol_saved_argc = ol__argc;\n    ol_saved_argv = ol__argv;\n    const int ol_frames = 1; /* the top level's own */\n"
        "    return 0;\n}\n"};
    std::size_t at = 0;
    for (const std::string& s : sections) {
        const auto found = hosted.find(s, at);
        ASSERT_NE(found, std::string::npos) << s;
        at = found + s.size();
    }
    EXPECT_EQ(at, hosted.size());

    const std::string bare = generate("", true);
    EXPECT_EQ(bare.find("ol_struct_Color"), std::string::npos);
    EXPECT_EQ(bare.find("STB_TRUETYPE"), std::string::npos);
    EXPECT_EQ(bare.find("Trampoline"), std::string::npos);
    EXPECT_TRUE(bare.ends_with("/* --- Global Variables --- */\n\n/* --- Function Implementations --- */\n"
                               "/* --- Freestanding Bare-Metal Kernel Entrypoint --- */\nvoid kernel_main(void) {\n"
                               "    for (;;) { ol_fn_cpu_halt(); }\n}\n"));
}

struct Fragment {
    const char* source;
    const char* expected;  // text the program part must contain
    bool present = true;
};

// Each case's source after `head`, which ends with `fn f():`: the body of f
// contains the expected text (or, for a case not `present`, does not).
void expect_bodies(std::string_view head, std::span<const Fragment> cases) {
    for (const Fragment& f : cases) {
        const std::string source = std::string(head) + f.source;
        const std::string body = body_of(generate(source), "f");
        EXPECT_EQ(body.find(f.expected) != std::string::npos, f.present) << source << "\n--- expected\n"
                                                                          << f.expected << "\n--- body\n"
                                                                          << body;
    }
}

TEST(GeneratorLayout, DeclarationsTable) {
    const Fragment cases[] = {
        {"struct Color:\n    r: Int\n    g: Int\n    b: Int\n    a: Int\n", "} ol_struct_Color;\n\n"},
        {"struct Empty:\n    x: Int\n", "static inline ol_struct_Empty ol_fn_Empty(int64_t ol_field_x) {\n"
                                         "    ol_struct_Empty _inst;\n    _inst.ol_field_x = ol_field_x;\n"
                                         "    return _inst;\n}\n"},
        {"extern fn sqrt(x: Float) -> Float\n", "extern double sqrt", false},
        {"extern fn Beep(a: Int, b: Int)\n", "extern void Beep", false},
        {"extern fn zz(s: String) -> Int\nextern fn my_add(a: Int, b: Int) -> Int\n",
         "extern int64_t my_add(int64_t ol_var_a, int64_t ol_var_b);\n"
         "extern int64_t zz(const char* ol_var_s);\n"},
        {"extern fn tick()\n", "extern void tick(void);\n"},
        // Parameters are named as a function's are (no keyword or macro can take them); one named again, no name.
        {"extern fn pair(int: Int, errno: Int, a: Int, a: Int) -> Int\n",
         "extern int64_t pair(int64_t ol_var_int, int64_t ol_var_errno, int64_t ol_var_a, int64_t);\n"},
        {"fn main() -> Int:\n    return 3\n", "    return (int)ol_fn_main(ol_frames + 1);\n}\n"},
        {"fn main():\n    print(1)\n", "    ol_fn_main(ol_frames + 1);\n    return 0;\n}\n"},
        {"fn work(n: Int) -> Int:\n    return n\n",
         "    if (setjmp(ol_thread_frame.env) == 0) {\n"
         "        if (strcmp(targs->func_name, \"work\") == 0) { ret_code = (intptr_t)ol_fn_work(targs->arg, 1); }\n"
         "    } else {\n        ol_current_try = NULL;\n        ol_thread_failed(targs->func_name, ol_thread_frame.err);\n"
         "        ret_code = (intptr_t)-1;\n    }\n    ol_current_try = NULL;\n"},
        // Only an Int result is the thread's result, as on the machine.
        {"fn ok() -> Bool:\n    return true\n",
         "    if (strcmp(targs->func_name, \"ok\") == 0) { ol_fn_ok(1); ret_code = 0; }\n"},
        // Every function takes the frames open with its own and checks them; a
        // call passes one more, the top level counts one, a thread's function is first.
        {"fn f() -> Int:\n    return 1\n", "int64_t ol_fn_f(int ol_frames) {\n    ol_check_frames(ol_frames);\n"
                                             "    return 1LL;\n}\n"},
        {"fn g(a: Int) -> Int:\n    return g(a)\n", "    return ol_fn_g(ol_var_a, ol_frames + 1);\n"},
        {"fn f() -> Int:\n    return 1\n\nprint(f())\n", "    ol_print_int(ol_fn_f(ol_frames + 1));\n"},
        {"struct P:\n    x: Int\n\nfn P_get(p: P) -> Int:\n    return p.x\n\nprint(P(1).get())\n",
         "ol_fn_P_get(ol_fn_P(1LL), ol_frames + 1)"},
        {"fn tick():\n    print(1)\n",
         "    if (strcmp(targs->func_name, \"tick\") == 0) { ol_fn_tick(1); ret_code = 0; }\n"},
        {"fn two(a: Int, b: Int) -> Int:\n    return a\n", "\"two\"", false},
        {"fn real(a: Float) -> Int:\n    return 1\n", "\"real\"", false},
        {"let count = 3\nlet name: String = \"x\"\n",
         "static int64_t ol_var_count;\nstatic ol_string_t ol_var_name;\n"},
        {"let count = 3\n", "    ol_var_count = 3LL;\n"},
        {"fn f(a: Int, s: String) -> Float:\n    return 1.5\n",
         "double ol_fn_f(int64_t ol_var_a, ol_string_t ol_var_s, int ol_frames);\n"},
    };
    for (const Fragment& f : cases) {
        const std::string whole = program_part(generate(f.source));
        EXPECT_EQ(whole.find(f.expected) != std::string::npos, f.present) << f.source << "\n--- expected\n"
                                                                          << f.expected;
    }
    // A program's own Color replaces the default one.
    EXPECT_EQ(generate("struct Color:\n    r: Int\n    g: Int\n    b: Int\n    a: Int\n")
                  .find("} ol_struct_Color;\n"),
              generate("struct Color:\n    r: Int\n    g: Int\n    b: Int\n    a: Int\n").rfind("} ol_struct_Color;\n"));
    // The bare-metal header declares no C library function: the extern does.
    EXPECT_NE(generate("extern fn sqrt(x: Float) -> Float\n", true).find("extern double sqrt(double ol_var_x);\n"),
              std::string::npos);
    // Freestanding: kernel_main wins over main.
    const std::string bare = generate("fn main():\n    print(1)\nfn kernel_main():\n    print(2)\n", true);
    EXPECT_NE(bare.find("    ol_fn_kernel_main();\n    for (;;)"), std::string::npos);
    EXPECT_EQ(bare.find("    ol_fn_main();\n"), std::string::npos);
}

TEST(GeneratorNames, EveryFieldTakesThePrefix) {
    // C keywords, macros the compilers predefine or the runtime's headers
    // define (signal.h's "si_pid" and "sa_handler" among them, all-capitals
    // ones), the generator's and the runtime's names, and plain names alike.
    const char* const fields[] = {
        "int",     "default", "linux",    "unix",     "i386",     "WIN32",     "_inst",        "_f0",
        "errno",   "bool",    "int64_t",  "near",     "st_atime", "ol_data",   "ol_user_x",    "stbtt_x",
        "si_pid",  "si_status", "sa_handler", "sigev_notify_function", "st_mtim", "M_PI", "EOF", "NULL",
        "INFINITY", "SEEK_SET", "interface", "static_assert", "Xy", "x", "data", "len", "Int", "integer",
    };
    for (const char* field : fields) {
        const std::string source = std::string("struct S:\n    ") + field + ": Int\n\nfn f(s: S) -> Int:\n    s." +
                                   field + " = 2\n    return s." + field + "\n";
        const std::string unit = program_part(generate(source));
        const std::string n = "ol_field_" + std::string(field);
        for (const std::string& expected :
             {"    int64_t " + n + ";\n", "ol_fn_S(int64_t " + n + ") {\n", "    _inst." + n + " = " + n + ";\n",
              "    ol_var_s." + n + " = 2LL;\n", "    return ol_var_s." + n + ";\n"})
            EXPECT_NE(unit.find(expected), std::string::npos) << field << ": " << expected;
    }
    // A struct named like a runtime function, or a Color other than the
    // runtime's, is written with the prefix; the runtime's Color stays.
    const std::string unit = program_part(
        generate("struct array_new_str:\n    x: Int\n\nstruct Color:\n    name: String\n\nlet c = Color(\"red\")\n"
                 "let l = array_new_str(1)\n"));
    for (const char* expected :
         {"} ol_struct_ol_user_array_new_str;\n", "} ol_struct_ol_user_Color;\n",
          "typedef struct { int64_t ol_field_r; int64_t ol_field_g; int64_t ol_field_b; int64_t ol_field_a; } "
          "ol_struct_Color;\n",
          "static ol_struct_ol_user_Color ol_var_c;\n", "ol_var_c = ol_fn_ol_user_Color(ol_str_lit(\"red\"));"})
        EXPECT_NE(unit.find(expected), std::string::npos) << expected;

    // A Color with r, g, b, a and further fields is the one the drawing functions take.
    const std::string own = program_part(generate(
        "struct Color:\n    r: Int\n    g: Int\n    b: Int\n    a: Int\n    name: String\n\n"
        "let c = Color(1, 2, 3, 4, \"red\")\n"));
    EXPECT_NE(own.find("static ol_struct_Color ol_var_c;\n"), std::string::npos) << own;
    EXPECT_EQ(own.find("ol_user_Color"), std::string::npos);
}

TEST(GeneratorNames, FunctionsNamedLikeTheRuntimesGetThePrefix) {
    const std::string unit = program_part(generate(
        "struct P:\n    x: Int\n\nfn thread_spawn_impl(n: Int) -> Int:\n    return n\n\n"
        "fn P_len(p: P) -> Int:\n    return p.x\n\nfn str_trim_all(n: Int) -> Int:\n    return n\n\n"
        "let p = P(1)\nprint(thread_spawn_impl(1), p.len(), str_trim_all(2), len(\"ab\"))\n"));
    for (const char* expected :
         {"int64_t ol_fn_ol_user_thread_spawn_impl(int64_t ol_var_n, int ol_frames);\n",
          "ol_fn_ol_user_thread_spawn_impl(1LL, ol_frames + 1)", "int64_t ol_fn_P_len(ol_struct_P ol_var_p, int ol_frames) {\n",
          "ol_fn_P_len(ol_var_p, ol_frames + 1)", "ol_fn_str_trim_all(2LL, ol_frames + 1)",
          "(targs->func_name, \"thread_spawn_impl\") == 0) { ret_code = (intptr_t)ol_fn_ol_user_thread_spawn_impl("})
        EXPECT_NE(unit.find(expected), std::string::npos) << expected;
}

TEST(GeneratorStatements, LetsInTopLevelBlocksAreDeclaredWhereTheyStand) {
    const std::string unit = program_part(
        generate("let g = 1\nif true:\n    let sq = g * g\n    print(sq)\nfor i in range(2):\n    let k = i\n"));
    for (const char* expected : {"static int64_t ol_var_g;\n", "    ol_var_g = 1LL;\n",
                                 "        int64_t ol_var_sq = ol_int_mul(ol_var_g, ol_var_g);\n",
                                 "int64_t ol_var_k = ol_var_i;\n"})
        EXPECT_NE(unit.find(expected), std::string::npos) << expected << "\n" << unit;
    EXPECT_EQ(unit.find("static int64_t ol_var_sq"), std::string::npos);
}

// A name declared again gets a C variable of its own, whose value reads the
// name it hides; reads and stores after it name it. A global declared again
// with its type stays one C global; with another type it gets its own.
TEST(GeneratorNames, DeclaredAgainGetsItsOwnVariable) {
    const std::string unit = program_part(generate(
        "fn f(a: Int) -> Int:\n    let a = a + 1\n    if a > 0:\n        let a = \"s\"\n        print(a)\n"
        "    a = a * 2\n    return a\n\nlet x = 5\nlet x = x + 1\nlet x = \"t\"\nprint(x)\n"
        "if true:\n    let x = x + \"!\"\n    print(x)\nfn g(b: Int, b: String) -> String:\n    return b\n"));
    const std::string f = body_of(unit, "f");
    for (const char* expected : {"    int64_t ol_v2_a = ol_int_add(ol_var_a, 1LL);\n",
                                 "        ol_string_t ol_v3_a = ol_str_lit(\"s\");\n", "ol_print_str(ol_v3_a);",
                                 "    ol_v2_a = ol_int_mul(ol_v2_a, 2LL);\n", "    return ol_v2_a;\n"})
        EXPECT_NE(f.find(expected), std::string::npos) << expected << "\n" << f;
    for (const char* expected : {"static int64_t ol_var_x;\nstatic ol_string_t ol_v1_x;\n\n", "    ol_var_x = 5LL;\n",
                                 "    ol_var_x = ol_int_add(ol_var_x, 1LL);\n", "    ol_v1_x = ol_str_lit(\"t\");\n",
                                 "ol_print_str(ol_v1_x);", "ol_string_t ol_v4_x = ol_str_concat_fresh(ol_v1_x, "})
        EXPECT_NE(unit.find(expected), std::string::npos) << expected << "\n" << unit;
    // Of two parameters of one name the later one is read.
    EXPECT_NE(unit.find("ol_fn_g(int64_t ol_var_b, ol_string_t ol_p1_b, int ol_frames) {"), std::string::npos);
    EXPECT_NE(body_of(unit, "g").find("return ol_p1_b;"), std::string::npos) << body_of(unit, "g");
}

// Functions run once the top-level code has run (the native check refuses
// one called before a global's type changes for the last time), so there a
// global declared again with another type is its last declaration's C global.
TEST(GeneratorNames, FunctionsUseTheLastDeclarationOfAGlobal) {
    const std::string unit = program_part(
        generate("let x = 5\nprint(x)\nlet x = \"s\"\nfn main():\n    print(x)\n    x = \"t\"\n"));
    const std::string main_body = body_of(unit, "main");
    for (const char* expected : {"ol_print_str(ol_v1_x);", "    ol_v1_x = ol_str_lit(\"t\");\n"})
        EXPECT_NE(main_body.find(expected), std::string::npos) << expected << "\n" << main_body;
    EXPECT_EQ(main_body.find("ol_var_x"), std::string::npos) << main_body;
    // The top-level code before the second declaration uses the first.
    EXPECT_NE(unit.find("ol_print_int(ol_var_x);"), std::string::npos) << unit;
}

// The functions the native check leaves out have no prototype, body or
// thread line; every other function is written, run or not.
TEST(GeneratorLayout, TheFunctionsLeftOutAreNotWritten) {
    const char* source =
        "fn used() -> Int:\n    return 1\n\nfn unused() -> Int:\n    return 2\n\nprint(used())\n";
    NativeCompiler compiler;
    compiler.left_out = {"unused"};
    const std::string reached = program_part(compiler.compile_program(test::parse(source)));
    EXPECT_NE(reached.find("int64_t ol_fn_used(int ol_frames);\n"), std::string::npos) << reached;
    EXPECT_NE(reached.find("\"used\") == 0)"), std::string::npos) << reached;
    EXPECT_FALSE(body_of(reached, "used").empty()) << reached;
    for (const char* absent : {"ol_fn_unused", "\"unused\""}) EXPECT_EQ(reached.find(absent), std::string::npos) << absent;
    const std::string every = program_part(generate(source));
    for (const char* expected : {"int64_t ol_fn_unused(int ol_frames);\n", "\"unused\") == 0)"})
        EXPECT_NE(every.find(expected), std::string::npos) << expected;
    EXPECT_FALSE(body_of(every, "unused").empty());
}

// Through the build: a function the program never runs is written for the
// user's own C to call, in hosted and bare-metal C alike; one C cannot take
// (a tuple's) is left out with the function that uses it.
TEST(GeneratorLayout, UnrunFunctionsCTakesAreWrittenForOutsideC) {
    const auto dir = std::filesystem::temp_directory_path() /
                     ("orlith_native_kept_" + std::to_string(platform::process_id()));
    std::filesystem::create_directories(dir);
    const auto source = dir / "kernel.ol";
    std::ofstream(source) << "fn isr_handler(n: Int) -> Int:\n    return n + 1\n\nfn pair() -> (Int, Int):\n"
                             "    return (1, 2)\n\nfn first() -> Int:\n    let p = pair()\n    return 1\n\n"
                             "fn kernel_main():\n    print(1)\n";
    for (const bool freestanding : {false, true}) {
        Result<std::string> c = compile_file_to_c(source, freestanding, false, true);
        ASSERT_TRUE(c) << c.error();
        const std::string unit = program_part(c.value());
        EXPECT_FALSE(body_of(unit, "isr_handler").empty()) << freestanding;
        EXPECT_NE(unit.find(freestanding ? "int64_t ol_fn_isr_handler(int64_t ol_var_n);\n"
                                         : "int64_t ol_fn_isr_handler(int64_t ol_var_n, int ol_frames);\n"),
                  std::string::npos)
            << freestanding;
        for (const char* absent : {"ol_fn_pair", "ol_fn_first"})
            EXPECT_EQ(unit.find(absent), std::string::npos) << absent << " " << freestanding;
    }
    std::filesystem::remove_all(dir);
}

// A text sum bound by a `let` is given back as its block ends when nothing
// after it keeps the text or a value that may share its bytes: measured,
// compared, printed, searched, cut, indexed, passed to built-ins that only
// compute a result and to functions that in turn keep nothing (recursion
// included). Stored, returned, thrown, walked, put in a list, map or tuple,
// appended to another text or passed on to one that keeps it, it is not.
TEST(GeneratorStatements, TextsGivenBackAsTheirBlockEnds) {
    const char* head =
        "let kept = [\"\"]\n"
        "fn measure(s: String) -> Int:\n    return len(s) % 7\n"
        "fn keep(s: String) -> Int:\n    kept[0] = s\n    return 1\n"
        "fn give(s: String) -> String:\n    return s\n"
        "fn again(s: String, n: Int) -> Int:\n    if n == 0:\n        return len(s)\n    return again(s, n - 1)\n"
        "fn pass_on(s: String) -> Int:\n    return keep(s)\n"
        "fn ping(s: String, n: Int) -> Int:\n    if n == 0:\n        return keep(s)\n    return pong(s, n - 1)\n"
        "fn pong(s: String, n: Int) -> Int:\n    return ping(s, n)\n"
        "fn f():\n    let s = \"a\"\n    let t = s + json_stringify_int(1)\n";
    const char* drop = "ol_str_drop(ol_var_t);";
    const Fragment cases[] = {
        {"    print(t)\n", drop},
        {"    let n = len(str_substring(t, 0, 3))\n", drop},
        {"    let n = str_index_of(t, \"j\") + len(t[0])\n", drop},
        {"    let n = len(str_to_upper(str_substring(t, 0, 3)))\n", drop},
        {"    let n = measure(t) + again(t, 3)\n", drop},
        {"    let n = t.len() + len(t.trim()) + len([t])\n", drop},
        {"    if t == s and str_contains(t + \"!\", \"1\"):\n        print(len(t))\n", drop},
        // Natively a cut or a trim is a copy in a block of its own: the
        // text it was cut from is not kept, and the copy is given back too.
        {"    let u = str_substring(t, 0, 2)\n    let v = t.trim()\n    let w = [u, v]\n", drop},
        {"    let u = str_substring(t, 0, 2)\n", "ol_str_drop(ol_var_u);"},
        // A name bound to it (or to a function's result that may be it)
        // inside its block is followed as the text itself.
        {"    let u = t\n    let v = give(u)\n    print(len(v), u == v)\n", drop},
        {"    let u = t\n    kept[0] = u\n", drop, false},
        {"    let u = give(t)\n    let n = keep(u)\n", drop, false},
        {"    let u = t\n    u = \"x\"\n", drop, false},
        {"    let u = t[0]\n    let v = str_to_upper(t)\n", drop},
        {"    let u = t[0]\n    kept[0] = u\n", drop, false},
        {"    let u = str_to_upper(t)\n    kept[0] = u\n", drop, false},
        {"    kept[0] = t\n", drop, false},
        {"    let n = keep(t)\n", drop, false},
        {"    let n = pass_on(t)\n", drop, false},
        {"    let n = ping(t, 2)\n", drop, false},
        {"    let n = len(give(t))\n", drop},
        {"    kept[0] = give(t)\n", drop, false},
        {"    let xs = [t]\n    let m = {t: 1}\n    let p = (t, 1)\n    print(len(xs), len(m))\n", drop},
        {"    let xs = [t]\n    kept[0] = xs[0]\n", drop, false},
        {"    let m = {t: 1}\n    let ks = map_keys(m)\n    kept[0] = ks[0]\n", drop, false},
        {"    let p = (t, 1)\n    let xs = [p]\n    print(len(xs))\n    kept = [t]\n", drop, false},
        {"    for c in t:\n        print(c)\n", drop, false},
        {"    throw t\n", drop, false},
        {"    s = s + t\n", drop, false},
        {"    let c = channel_new()\n    channel_send_string(c, t)\n", drop, false},
    };
    expect_bodies(head, cases);
}

// A variable that each round gets the round's text sum, kept until the next
// (`last = d`), gives its old text back as it gets a new one and as its
// block ends, when nothing else keeps any text it holds. It owns a text a
// `let` of the same block hands over (named nowhere after), or a sum of its
// own; any other value it holds without owning it. A variable whose text
// is kept elsewhere, or that is assigned a value naming it, is left alone.
TEST(GeneratorStatements, TextsGivenBackAsTheirVariableGetsAnother) {
    const char* head =
        "let kept = [\"\"]\n"
        "fn measure(s: String) -> Int:\n    return len(s) % 7\n"
        "fn keep(s: String) -> Int:\n    kept[0] = s\n    return 1\n"
        "fn f():\n    let s = \"a\"\n    let last = \"\"\n    for i in range(3):\n"
        "        let d = s + json_stringify_int(i)\n";
    const char* owned = "ol__own0_last = 1; }";
    const char* held = "ol__own0_last = 0; }";
    const char* flag = "bool ol__own";
    const Fragment cases[] = {
        {"        last = d\n    print(len(last))\n", owned},
        {"        last = d\n    print(len(last))\n", "    if (ol__own0_last) ol_str_drop(ol_var_last);\n"},
        {"        last = d\n", "ol_string_t ol_var_d = ol_str_concat_int_fresh("},
        {"        print(len(str_substring(d, 0, 2)))\n        if d == last:\n            print(1)\n"
         "        last = d\n    print(measure(last), last[0], str_index_of(last, \"a\"))\n",
         owned},
        {"        last = s + json_stringify_int(i)\n", owned},
        {"        last = str_substring(d, 0, 2)\n", owned},
        {"        last = str_substring(d, 0, 2)\n", "ol_str_drop(ol_var_d);"},
        // A value it does not make or take over is held, not owned; a
        // variable that never gets a text of its own needs no flag (the
        // round's text named after it is handed over, handed over twice, or
        // from another block).
        {"        last = d\n        last = s\n", held},
        {"        last = d\n        print(d)\n", flag, false},
        {"        last = d\n        last = d\n", flag, false},
        {"        if i > 0:\n            last = d\n", flag, false},
        {"        last = d\n    kept[0] = last\n", flag, false},
        {"        last = d\n    let e = last\n", flag, false},
        {"        last = d\n    let n = keep(last)\n", flag, false},
        {"        last = d\n    let u = str_to_upper(last)\n", flag, false},
        {"        last = d\n    let xs = [last]\n", flag, false},
        {"        last = d\n    for c in last:\n        print(c)\n", flag, false},
        {"        last = d\n    throw last\n", flag, false},
        {"        last = d\n    last = last + \"x\"\n", flag, false},
        {"        last = d\n    last = str_to_upper(last)\n", flag, false},
        {"        last = d\n    let c = channel_new()\n    channel_send_string(c, last)\n", flag, false},
    };
    expect_bodies(head, cases);
}

// A global text that functions give one round's text after another, and
// whose text nothing keeps anywhere in the program: a global flag beside it
// says whether it holds a text of its own, given back as it gets the next.
// Each case's source is f's rest, then the program's other items.
TEST(GeneratorStatements, GlobalTextsGivenBackAsTheyGetAnother) {
    const char* head = "let last = \"\"\nfn f():\n    let s = \"a\"\n";
    const char* loop = "    for i in range(3):\n        let d = s + json_stringify_int(i)\n        last = d\n";
    const char* owned = "ol__owns0_last = 1; }";
    const char* flag = "ol__owns0_last";
    const std::string cases_text[][2] = {
        {"    print(len(last), last == s, str_index_of(last, \"a\"))\n", owned},
        {"fn g():\n    print(len(last))\n    last = \"x\"\n", owned},
        // Functions that never assign it may be called beside it.
        {"fn g(x: String) -> Int:\n    return len(x)\nfn h():\n    print(g(last) + g(\"b\"))\n", owned},
        // Kept, or reachable while it is given back: no flag.
        {"fn g() -> String:\n    return last\n", flag},
        {"fn g():\n    let xs = [last]\n    print(len(xs))\n", flag},
        {"fn g(last: String) -> Int:\n    return len(last)\n", flag},
        {"fn g() -> Int:\n    last = \"z\"\n    return 1\nfn h():\n    print(len(last) + g())\n", flag},
        {"fn g(x: String) -> Int:\n    last = \"z\"\n    return len(x)\nfn h():\n    print(g(last))\n", flag},
        {"fn g() -> Int:\n    last = \"z\"\n    return 1\nfn k() -> Int:\n    return g()\n"
         "fn h():\n    print(len(last) + k())\n",
         flag},
        {"fn w(n: Int) -> Int:\n    return n\nfn h():\n    print(thread_spawn(\"w\", 1))\n", flag},
        {"print(last)\n", flag},
        {"let last = \"b\"\n", flag},
        {"fn g():\n    let last = \"y\"\n    print(last)\n", flag},
    };
    for (const auto& [rest, expected] : cases_text) {
        const std::string source = std::string(head) + loop + rest;
        const std::string body = body_of(generate(source), "f");
        const bool present = expected == owned;
        EXPECT_EQ(body.find(expected) != std::string::npos, present) << source << "\n--- body\n" << body;
    }
    // A sum made right there is a text of its own too; a program function's
    // result in the assignment is not allowed near the name.
    const std::string direct = std::string(head) + "    for i in range(3):\n        last = s + json_stringify_int(i)\n";
    EXPECT_NE(body_of(generate(direct), "f").find(owned), std::string::npos);
    const std::string called = std::string(head) + "    for i in range(3):\n        last = g(s + json_stringify_int(i))\n" +
                               "fn g(x: String) -> String:\n    return x + \"!\"\n";
    EXPECT_EQ(body_of(generate(called), "f").find(flag), std::string::npos);
}

// A local struct whose every later use reads a field or rebuilds it with its
// own constructor, and whose text fields' texts nothing else keeps: a flag
// per text field says whether the field holds a text of the struct's own,
// given back as the struct is rebuilt and as the block ends. Anything that
// may reach the struct or a field's text some other way leaves it alone.
TEST(GeneratorStatements, TextsGivenBackAsTheirStructIsRebuilt) {
    const char* head =
        "struct H:\n    text: String\n    n: Int\n"
        "struct P:\n    a: String\n    b: String\n"
        "let kept = [\"\"]\n"
        "fn measure(s: String) -> Int:\n    return len(s) % 7\n"
        "fn keep(s: String) -> Int:\n    kept[0] = s\n    return 1\n"
        "fn pass(h: H) -> Int:\n    return h.n\n"
        "fn H_size(h: H) -> Int:\n    return len(h.text)\n"
        "fn f():\n    let s = \"a\"\n    let h = H(\"\", 0)\n    let p = P(\"\", \"\")\n    for i in range(3):\n"
        "        let d = s + json_stringify_int(i)\n";
    const char* owned = "ol__own0_h_text = 1; }";
    const char* flag = "bool ol__own";
    const Fragment cases[] = {
        {"        h = H(d, i)\n", owned},
        {"        h = H(d, i)\n", "if (ol__own0_h_text && ol__old4_h_text.block != ol_var_h.ol_field_text.block) "
                                  "ol_str_drop(ol__old4_h_text);"},
        {"        h = H(d, i)\n    print(len(h.text))\n", "    if (ol__own0_h_text) ol_str_drop(ol_var_h.ol_field_text);\n"},
        {"        h = H(s + json_stringify_int(i), h.n + 1)\n", owned},
        {"        print(measure(h.text), h.text[0], str_index_of(h.text, \"a\"), h.n)\n        h = H(d, i)\n", owned},
        {"        p = P(s + \"x\", s + \"y\")\n", "ol__own0_p_a = 1; if (ol__own1_p_b"},
        // A field given a text it does not make or take over holds it
        // without owning it; the round's text in two fields is owned by neither.
        {"        h = H(d, i)\n        h = H(s, 0)\n", "ol__own0_h_text = 0; }"},
        {"        p = P(d, s + \"x\")\n        p = P(d + \"y\", d)\n", "ol__own1_p_b = 0; }"},
        {"        p = P(d, d)\n", flag, false},
        // The struct or a field's text kept, or the struct used otherwise.
        {"        h = H(d, i)\n        let g = h\n", flag, false},
        {"        h = H(d, i)\n        let n = pass(h)\n", flag, false},
        {"        h = H(d, i)\n        let n = h.size()\n", flag, false},
        {"        h = H(d, i)\n        print(h)\n", flag, false},
        {"        h = H(d, i)\n        kept[0] = h.text\n", flag, false},
        {"        h = H(d, i)\n        let n = keep(h.text)\n", flag, false},
        {"        h = H(d, i)\n        let t = str_to_upper(h.text)\n", flag, false},
        {"        h = H(d, i)\n        h.text = s\n", flag, false},
        {"        h = H(d, i)\n        h = H(h.text, 1)\n", flag, false},
        {"        h = H(d, i)\n    let h2 = H(s + \"x\", 0)\n    h = h2\n", flag, false},
        {"        h = H(d, i)\n        for c in h.text:\n            print(c)\n", flag, false},
        {"        try:\n            h = H(d, i)\n        catch e:\n            print(e)\n", flag, false},
        {"        h = H(d, i)\n    throw h.text\n", flag, false},
    };
    expect_bodies(head, cases);
}

// A struct in a field of a holder, built by its constructor right there, is
// followed part by part: a flag per text field of it (at any depth), given
// back the same way, as long as later statements read its fields alone.
// The inner struct read as a whole in any way (passed, stored, kept in a
// branch, named again, given a method) leaves the holder alone.
TEST(GeneratorStatements, TextsOfAStructInAStructGivenBack) {
    const char* head =
        "struct In:\n    text: String\n    n: Int\n"
        "struct H:\n    inner: In\n    n: Int\n    label: String\n"
        "struct Deep:\n    inner: In\n"
        "struct G:\n    deep: Deep\n"
        "let kept = [\"\"]\n"
        "let box = In(\"\", 0)\n"
        "fn measure(s: String) -> Int:\n    return len(s) % 7\n"
        "fn keep_in(x: In) -> Int:\n    box = x\n    return 1\n"
        "fn In_size(x: In) -> Int:\n    return len(x.text)\n"
        "fn f():\n    let s = \"a\"\n    let h = H(In(\"\", 0), 0, \"\")\n    let other = In(\"\", 0)\n"
        "    for i in range(3):\n        let d = s + json_stringify_int(i)\n";
    const char* owned = "ol__own0_h_inner_text = 1;";
    const char* flag = "bool ol__own";
    const Fragment cases[] = {
        {"        h = H(In(d, i), i, s)\n", owned},
        {"        h = H(In(d, i), i, s)\n", "ol_string_t ol__old5_h_inner_text = ol_var_h.ol_field_inner.ol_field_text; "},
        {"        h = H(In(d, i), i, s)\n", "if (ol__own0_h_inner_text && ol__old5_h_inner_text.block != "
                                           "ol_var_h.ol_field_inner.ol_field_text.block) ol_str_drop(ol__old5_h_inner_text);"},
        {"        h = H(In(d, i), i, s)\n    print(len(h.inner.text))\n",
         "    if (ol__own0_h_inner_text) ol_str_drop(ol_var_h.ol_field_inner.ol_field_text);\n"},
        {"        h = H(In(s + \"x\", i), i, s + \"y\")\n", "ol__own0_h_inner_text = 1; if (ol__own1_h_label"},
        {"        print(measure(h.inner.text), h.inner.text[0], h.inner.n, len(h.label), h.n)\n"
         "        h = H(In(d, i), i, s)\n",
         owned},
        // Any depth: a struct in a struct in the holder.
        {"        let g = G(Deep(In(\"\", 0)))\n        g = G(Deep(In(s + json_stringify_int(i), i)))\n",
         "_g_deep_inner_text = 1; }"},
        {"        let g = G(Deep(In(\"\", 0)))\n        g = G(Deep(In(s + json_stringify_int(i), i)))\n",
         "_g_deep_inner_text) ol_str_drop(ol_var_g.ol_field_deep.ol_field_inner.ol_field_text);\n"},
        // An inner struct not built right there: its texts are held, not owned.
        {"        h = H(In(d, i), i, s)\n        h = H(other, i, s)\n", "ol__own0_h_inner_text = 0; if"},
        {"        h = H(In(d, i), i, d)\n", flag, false},
        // The inner struct, or a text of it, kept or used as a whole.
        {"        h = H(In(d, i), i, s)\n        let x = h.inner\n", flag, false},
        {"        h = H(In(d, i), i, s)\n        other = h.inner\n", flag, false},
        {"        h = H(In(d, i), i, s)\n        if i == 1:\n            other = h.inner\n", flag, false},
        {"        h = H(In(d, i), i, s)\n        let n = keep_in(h.inner)\n", flag, false},
        {"        h = H(In(d, i), i, s)\n        box = h.inner\n", flag, false},
        {"        h = H(In(d, i), i, s)\n        let n = h.inner.size()\n", flag, false},
        {"        h = H(In(d, i), i, s)\n        print(h.inner)\n", flag, false},
        {"        h = H(In(d, i), i, s)\n        h = H(h.inner, i, s)\n", flag, false},
        {"        h = H(In(d, i), i, s)\n        h.inner = other\n", flag, false},
        {"        h = H(In(d, i), i, s)\n        h.inner.text = s\n", flag, false},
        {"        h = H(In(d, i), i, s)\n        kept[0] = h.inner.text\n", flag, false},
        {"        h = H(In(d, i), i, s)\n        let t = h.inner.text\n", flag, false},
        {"        h = H(In(d, i), i, s)\n        other = In(h.inner.text, 0)\n", flag, false},
        {"        h = H(In(d, i), i, s)\n        if i == 1:\n            kept[0] = h.inner.text\n", flag, false},
        {"        try:\n            h = H(In(d, i), i, s)\n        catch e:\n            print(e)\n", flag, false},
    };
    expect_bodies(head, cases);
}

// A local list of texts made right there whose every later use reads a
// slot, measures the list or stores into a slot, and whose slots' texts
// nothing else keeps: a mark per slot says whether the slot holds a text
// of the list's own, given back as the slot gets another and as the block
// ends. Anything that may reach the list or a slot's text otherwise leaves
// it alone.
TEST(GeneratorStatements, TextsGivenBackAsTheirSlotGetsAnother) {
    const char* head =
        "let kept = [\"\"]\n"
        "fn measure(s: String) -> Int:\n    return len(s) % 7\n"
        "fn keep(s: String) -> Int:\n    kept[0] = s\n    return 1\n"
        "fn count(xs: List[String]) -> Int:\n    return len(xs)\n"
        "fn f():\n    let s = \"a\"\n    let r = array_new(4, \"\")\n    for i in range(3):\n"
        "        let d = s + json_stringify_int(i)\n";
    const char* owned = "ol_array_set_owned(ol_var_r, ol__marks0_r, ol_int_mod(ol_var_i, 4LL), ol_var_d, 1);";
    const char* marks = "ol_text_marks(ol_var_r)";
    const Fragment cases[] = {
        {"        r[i % 4] = d\n", owned},
        {"        r[i % 4] = d\n", "    ol_give_back_marked(ol_var_r, ol__marks0_r);\n"},
        {"        print(measure(r[i % 4]), len(r), r[0] == s)\n        r[i % 4] = d\n", owned},
        {"        r[i % 4] = s + json_stringify_int(i)\n", "ol_str_concat_int_fresh(ol_var_s, ol_var_i), 1);"},
        // A text it does not make or take over is held, not owned; the
        // round's text in two slots is owned by neither.
        {"        r[i % 4] = d\n        r[1] = s\n", "ol_array_set_owned(ol_var_r, ol__marks0_r, 1LL, ol_var_s, 0);"},
        {"        r[0] = d\n        r[1] = d\n", marks, false},
        // The list or a slot's text kept, or the list used otherwise.
        {"        r[i % 4] = d\n        let x = r[0]\n", marks, false},
        {"        r[i % 4] = d\n        kept[0] = r[0]\n", marks, false},
        {"        r[i % 4] = d\n        let n = keep(r[0])\n", marks, false},
        {"        r[i % 4] = d\n        let n = count(r)\n", marks, false},
        {"        r[i % 4] = d\n        let q = r\n", marks, false},
        {"        r[i % 4] = d\n        for x in r:\n            print(x)\n", marks, false},
        {"        r[i % 4] = d\n        r[1] = r[0]\n", marks, false},
        {"        r[i % 4] = d\n        r[1] = str_to_upper(r[0])\n", marks, false},
        {"        try:\n            r[i % 4] = d\n        catch e:\n            print(e)\n", marks, false},
        {"        r[i % 4] = d\n    r = [s]\n", marks, false},
    };
    expect_bodies(head, cases);
}

// A bare-metal build gives back the same texts as a hosted one, to its pool:
// a text only measured, one a variable, a struct's field or a list's slot
// holds until the next, one no name holds.
// A chain of any length is one block of its own, given back as its block
// ends: written nested (20 links) or link by link (40 links).
TEST(GeneratorStatements, LongChainsGivenBackWhole) {
    for (const int links : {20, 40}) {
        std::string source = "fn f():\n    let t = \"x\"\n    let s = t";
        for (int i = 0; i < links; ++i) source += " + \"" + std::to_string(i % 10) + "\"";
        source += "\n    print(len(s))\n";
        const std::string body = body_of(generate(source), "f");
        EXPECT_NE(body.find("ol_str_chain_first("), std::string::npos) << links << body;
        EXPECT_NE(body.find("ol_str_drop(ol_var_s);"), std::string::npos) << links << body;
    }
}

TEST(GeneratorStatements, KernelsGiveBackTheSameTexts) {
    const char* source =
        "struct H:\n    a: String\n"
        "fn f():\n    let s = \"a\"\n    let h = H(s + \"!\")\n    let r = array_new(2, \"\")\n"
        "    let last = s + \"?\"\n    for i in range(3):\n        let d = s + json_stringify_int(i)\n"
        "        last = s + json_stringify_int(i)\n        h = H(s + json_stringify_int(i))\n"
        "        r[i % 2] = s + json_stringify_int(i)\n"
        "        print(len(d), len(s + \"x\"), len(last), len(h.a), len(r[0]))\n";
    for (const bool freestanding : {false, true}) {
        const std::string body = body_of(generate(source, freestanding), "f");
        for (const char* part : {"ol_string_t ol_var_d = ol_str_concat_int_fresh(ol_var_s, ol_var_i);",
                                 "ol_str_drop(ol_var_d);", " = ol_str_concat_fresh(ol_var_s, ol_str_lit(\"x\"))",
                                 "ol_str_drop(ol_var_last);", "ol_str_drop(ol_var_h.ol_field_a);", "ol_array_set_owned(ol_var_r, ",
                                 "ol_give_back_marked(ol_var_r, "})
            EXPECT_NE(body.find(part), std::string::npos) << part << (freestanding ? " (kernel)\n" : "\n") << body;
    }
}

// A sum no `let` binds is given back after its statement when the statement
// keeps nothing of it; a chain's links and a sum kept are not.
TEST(GeneratorStatements, UnnamedSumsGivenBackAfterTheirStatement) {
    const char* head =
        "let kept = [\"\"]\n"
        "fn keep(s: String) -> Int:\n    kept[0] = s\n    return 1\n"
        "fn f():\n    let s = \"a\"\n    let n = 0\n";
    const char* drop = "    ol_str_drop(ol__sum0);\n";
    const Fragment cases[] = {
        {"    print(len(str_substring(s + json_stringify_int(n), 0, 2)))\n", drop},
        {"    n = n + len(s + \"x\") + str_index_of(s + \"y\", \"y\")\n", "    ol_str_drop(ol__sum1);\n"},
        // A chain is built in one block of its own, given back whole.
        {"    n = len(s + \"a\" + \"b\")\n",
         "(ol__sum0 = ol_str_chain_next(ol_str_chain_first(ol_var_s, ol_str_lit(\"a\")), ol_str_lit(\"b\")))"},
        {"    n = len(s + \"a\" + \"b\")\n", drop},
        {"    let ok = s == \"\" or len(s + \"y\") > 3\n",
         "    ol_string_t ol__sum0 = ol_str_make(NULL, 0);\n    bool ol_var_ok = "},
        {"    kept[0] = s + \"x\"\n", drop, false},
        {"    n = keep(s + \"x\")\n", drop, false},
        {"    let u = str_to_upper(s + \"x\")\n", drop, false},
        {"    s = s + \"x\"\n", drop, false},
        {"    if len(s + \"x\") > 1:\n        print(1)\n", drop, false},
    };
    expect_bodies(head, cases);
}

// A text handed over through a call: a function that returns the very
// parameter it was given (on every `return`, keeping it nowhere else), or
// one that only returns what a struct's constructor makes of its
// parameters (each named once), hands the text over as the assignment
// without the call would. Any other function leaves it to the collector.
TEST(GeneratorStatements, TextsHandedOverThroughCalls) {
    const char* head =
        "struct H:\n    text: String\n    n: Int\n"
        "struct P:\n    a: String\n    b: String\n"
        "let kept = [\"\"]\n"
        "fn same(s: String) -> String:\n    return s\n"
        "fn cut(s: String) -> String:\n    return str_substring(s, 0, 2)\n"
        "fn either(s: String, t: String, b: Bool) -> String:\n    if b:\n        return s\n    return t\n"
        "fn wrap(s: String, n: Int) -> H:\n    return H(s, n)\n"
        "fn wrap_sum(s: String, n: Int) -> H:\n    return H(s + \"x\", n)\n"
        "fn wrap_shown(s: String, n: Int) -> H:\n    print(s)\n    return H(s, n)\n"
        "fn both(s: String) -> P:\n    return P(s, s)\n"
        "fn f():\n    let s = \"a\"\n    let last = \"\"\n    let h = H(\"\", 0)\n    let p = P(\"\", \"\")\n"
        "    for i in range(3):\n        let d = s + json_stringify_int(i)\n";
    const char* owned = "_last = 1; }";
    const char* built = "_h_text = 1;";
    const Fragment cases[] = {
        {"        last = same(d)\n    print(last)\n", owned},
        {"        last = same(same(d))\n    print(last)\n", owned},
        {"        last = same(d)\n    print(last)\n", "ol_string_t ol_var_d = ol_str_concat_int_fresh("},
        {"        last = cut(d)\n    print(last)\n", owned, false},
        {"        last = either(d, s, i > 0)\n    print(last)\n", owned, false},
        {"        last = same(d)\n        print(d)\n    print(last)\n", owned, false},
        {"        last = same(d)\n    kept[0] = last\n", owned, false},
        {"        h = wrap(d, i)\n    print(h.text, h.n)\n", built},
        {"        h = H(same(d), i)\n    print(h.text, h.n)\n", built},
        {"        h = wrap(d, i)\n    print(h.text, h.n)\n", "ol_string_t ol_var_d = ol_str_concat_int_fresh("},
        {"        h = wrap_sum(d, i)\n    print(h.text)\n", built, false},
        {"        h = wrap_shown(d, i)\n    print(h.text)\n", built, false},
        {"        h = wrap(d, i)\n    kept[0] = h.text\n", built, false},
        {"        h = wrap(d, i)\n        print(d)\n    print(h.text)\n", built, false},
        {"        p = both(d)\n    print(p.a, p.b)\n", "_p_a = 1;", false},
    };
    expect_bodies(head, cases);
}

// A function that gives a refilled global its parameter (`last = s`, a
// statement of its body itself, the parameter kept nowhere before it and
// named nowhere after) takes over the text of a `let` that a call hands it
// (a call on its own, of names and literals, whose `let` nothing else
// keeps): the call sets ol__handing, which the function reads as it
// starts, and the global owns the text when it was one of the caller's own.
TEST(GeneratorStatements, GlobalTextsHandedOverByACall) {
    const char* head = "let last = \"\"\nlet kept = [\"\"]\nfn f():\n    let s = \"a\"\n";
    const char* loop = "    for i in range(3):\n        let d = s + json_stringify_int(i)\n";
    const char* remember = "fn remember(s: String):\n    last = s\n";
    const char* handing = "ol__handing = 1;";
    struct Case {
        const char* rest;   // after the loop's `let d`
        const char* items;  // the program's other items
        bool handed;
    };
    const Case cases[] = {
        {"        remember(d)\n", remember, true},
        {"        remember((d))\n    print(last)\n", remember, true},
        {"        remember(d)\n", "fn remember(s: String):\n    print(len(s))\n    last = s\n", true},
        // The caller's text is kept elsewhere, or not its own to hand.
        {"        remember(d)\n        print(d)\n", remember, false},
        {"        let e = \"x\"\n        remember(e)\n", remember, false},
        {"        remember(d + \"x\")\n", remember, false},
        {"        print(len(str_to_upper(d)))\n        kept[0] = d\n        remember(d)\n", remember, false},
        // The function keeps the parameter some other way too, or not
        // surely once.
        {"        remember(d)\n", "fn remember(s: String):\n    kept[0] = s\n    last = s\n", false},
        {"        remember(d)\n", "fn remember(s: String):\n    last = s\n    print(s)\n", false},
        {"        remember(d)\n", "fn remember(s: String):\n    for k in range(1):\n        last = s\n", false},
        {"        remember(d)\n", "fn remember(s: String, s: String):\n    last = s\n", false},
        // The global itself is kept, or a thread may read it.
        {"        remember(d)\n    kept[0] = last\n", remember, false},
        {"        remember(d)\n",
         "fn remember(s: String):\n    last = s\nfn w(n: Int) -> Int:\n    return n\n"
         "fn h():\n    print(thread_spawn(\"w\", 1))\n",
         false},
    };
    for (const Case& c : cases) {
        const std::string source = std::string(head) + loop + c.rest + c.items;
        const std::string unit = generate(source);
        const std::string body = body_of(unit, "f");
        ASSERT_FALSE(body.empty()) << source;
        EXPECT_EQ(body.find(handing) != std::string::npos, c.handed) << source << "\n--- body\n" << body;
        if (c.handed) {
            const std::string callee = body_of(unit, "remember");
            EXPECT_EQ(callee.find("    bool ol__handed"), 0u) << callee;
            EXPECT_NE(callee.find("_last = ol__handed"), std::string::npos) << callee;
        }
    }
}

// A chain whose links are held before a later call operand runs (the
// call may have an effect) is still one text of its own, given back as a
// chain written in one go is.
TEST(GeneratorStatements, ChainsWithCallOperandsGivenBack) {
    const char* head =
        "let kept = [\"\"]\n"
        "fn digits(n: Int) -> String:\n    return json_stringify_int(n)\n"
        "fn f():\n    let s = \"a\"\n    let last = \"\"\n    for i in range(3):\n";
    const char* drop = "            ol_str_drop(ol_var_d);\n";
    const Fragment cases[] = {
        {"        let d = s + \"x=\" + digits(i) + \", y=\" + digits(i % 7)\n        print(len(d))\n", drop},
        {"        let d = \"x=\" + digits(i) + \", y=\" + digits(i)\n        print(d)\n", drop},
        {"        let d = s + json_stringify_int(i) + \",\" + json_stringify_int(i)\n        print(len(d))\n", drop},
        {"        let d = s + digits(i) + digits(i)\n        print(len(d))\n",
         "__auto_type ol__held"},
        {"        let d = s + digits(i) + digits(i)\n        print(len(d))\n", drop},
        {"        last = s + digits(i) + \",\" + digits(i)\n    print(last)\n", "ol__own0_last = 1; }"},
        {"        let d = s + digits(i) + digits(i)\n        kept[0] = d\n", drop, false},
    };
    expect_bodies(head, cases);
}

// Statements and expressions inside `fn f()`: the body must contain the text.
TEST(GeneratorStatements, Table) {
    const Fragment cases[] = {
        {"    print(\"a\", 1)\n",
         "    ol_print_str(ol_str_lit(\"a\"));\n    ol_print_space();\n    ol_print_int(1LL);\n"
         "    ol_print_newline();\n"},
        {"    print()\n", "    ol_print_newline();\n"},
        {"    let s = \"a\" + 1\n", "ol_str_concat_value(ol_str_lit(\"a\"), 1LL)"},
        // A text appended to again is built with room to grow; a sum kept as
        // a value of its own is a copy of its length.
        {"    let s = \"a\" + \"b\" + \"c\"\n    s = s + \"d\"\n",
         "ol_str_concat_value(ol_str_concat(ol_str_lit(\"a\"), ol_str_lit(\"b\")), ol_str_lit(\"c\"))"},
        // A chain the rest of its block keeps nowhere: one block of its own,
        // the links between seen by the next link alone.
        {"    let s = \"a\" + \"b\" + \"c\"\n",
         "    ol_string_t ol_var_s = ol_str_chain_next(ol_str_chain_first(ol_str_lit(\"a\"), ol_str_lit(\"b\")), "
         "ol_str_lit(\"c\"));\n    ol_str_drop(ol_var_s);\n"},
        {"    let s = \"a\"\n    s = (s + \"b\") + json_stringify_int(1)\n",
         "    ol_var_s = ol_str_concat_int((ol_str_concat(ol_var_s, ol_str_lit(\"b\"))), 1LL);\n"},
        {"    let s = \"a\"\n    let t = s + json_stringify_int(1)\n    let u = t\n    u = u + \"x\"\n",
         "ol_str_concat_int_value(ol_var_s, 1LL)"},
        // A sum the rest of its block keeps nowhere is a fresh copy, given
        // back when the block ends (see TextsGivenBackAsTheirBlockEnds).
        {"    let s = \"a\"\n    let t = s + json_stringify_int(1)\n",
         "    ol_string_t ol_var_t = ol_str_concat_int_fresh(ol_var_s, 1LL);\n    ol_str_drop(ol_var_t);\n"},
        {"    let s = \"a\"\n    s = \"b\" + s\n", "    ol_var_s = ol_str_concat_value(ol_str_lit(\"b\"), ol_var_s);\n"},
        {"    let n = 1 + 2\n", "    int64_t ol_var_n = ol_int_add(1LL, 2LL);\n"},
        {"    let x = 7.0 / 2.0\n", "    double ol_var_x = (7.0 / 2.0);\n"},
        {"    let x = 0.5 + 2.0 * 3.0\n", "(0.5 + (2.0 * 3.0))"},
        {"    let a = \"x\"\n    let b = \"y\"\n    let c = a != b\n", "!ol_str_eq(ol_var_a, ol_var_b)"},
        {"    let a = 1\n    let b = 2\n    let c = a != b\n", "(ol_var_a != ol_var_b)"},
        {"    let x = 1\n    let y = -(-x)\n", "ol_int_neg((ol_int_neg(ol_var_x)))"},
        {"    let x = 1.5\n    let y = - -x\n", "- -ol_var_x"},
        {"    let b = true\n    let c = not not b\n", "!!ol_var_b"},
        {"    let s = \"a\\\\nb\"\n", "ol_str_lit(\"a\\\\nb\")"},
        {"    let n = len(\"abc\")\n", "((int64_t)(ol_str_lit(\"abc\").len))"},
        {"    let n = len([1, 2])\n", "ol_fn_len(ol_array_create_numbers(2, (int64_t[]){ (int64_t)(1LL), (int64_t)(2LL) }))"},
        {"    let n = len((1, 2))\n", "int64_t ol_var_n = 2LL;"},
        {"    let r = range(5)\n", "ol_fn_range(0, (int64_t)(5LL), 1)"},
        {"    let r = range()\n", "ol_fn_range(0, 0, 1)"},
        {"    let t = (1, 2)\n    let a = t.0\n", "ol_var_t._f0"},
        {"    throw 42\n", "    ol_throw(ol_str_from_literal(\"Error thrown\"));\n"},
        {"    throw \"bad\"\n", "    ol_throw(ol_str_lit(\"bad\"));\n"},
        {"    let xs = [\"a\"]\n    let s = xs[0]\n", "ol_str_unbox(ol_array_get(ol_var_xs, 0LL))"},
        {"    let xs = [\"a\"]\n", "ol_array_create(1, (int64_t[]){ ol_str_box(ol_str_lit(\"a\")) })"},
        {"    let xs = [1.5]\n", "(int64_t)((struct { double value; }){ 1.5 })"},
        {"    let s = \"abc\"\n    let c = s[1]\n", "ol_str_index(ol_var_s, 1LL)"},
        {"    let m = {1: 2}\n    let v = m[1]\n", "ol_map_at(ol_var_m, (int64_t)(1LL))"},
        {"    let m = {1: 2}\n    m[3] = 4\n", "    ol_map_set(&ol_var_m, (int64_t)(3LL), (int64_t)(4LL));\n"},
        {"    let xs = [1]\n    xs[0] = 4\n", "    ol_array_set(ol_var_xs, 0LL, (int64_t)(4LL));\n"},
        {"    let m = {}\n", "((ol_map_t){ .entries = NULL, .len = 0, .cap = 0 })"},
        {"    let n = 9223372036854775807\n", "9223372036854775807LL"},
        {"    let d = 1 / 0\n    let e = 5 % 3\n", "ol_int_div(1LL, 0LL)"},
        {"    while true:\n        break\n", "    while (true) {\n        break;\n    }\n"},
        {"    for c in \"hé\":\n        print(c)\n",
         "            ol__end2 = ol_str_next_char(ol__iter0, ol__idx1);\n"
         "            ol_string_t ol_var_c = ol_str_slice_bytes(ol__iter0, ol__idx1, ol__end2);\n"},
        {"    for x in [1, 2]:\n        print(x)\n",
         "    {\n        ol_array_t ol__iter0 = ol_array_create_numbers(2, (int64_t[]){ (int64_t)(1LL), (int64_t)(2LL) });\n"
         "        for (int64_t ol__idx1 = 0; ol__idx1 < (int64_t)ol__iter0.len; ol__idx1++) {\n"
         "            int64_t ol_var_x = (int64_t)(ol__iter0.data[ol__idx1]);\n"
         "            ol_print_int(ol_var_x);\n"},
        {"    if true:\n        print(1)\n    elif false:\n        print(2)\n    else:\n        print(3)\n",
         "    if (true) {\n        ol_print_int(1LL);\n        ol_print_newline();\n    } else if (false) {\n"},
        {"    try:\n        print(1)\n    catch e:\n        print(e)\n",
         "    {\n        ol_try_frame_t ol__try0;\n        ol__try0.prev = ol_current_try;\n"
         "        ol_current_try = &ol__try0;\n        if (setjmp(ol__try0.env) == 0) {\n"},
        {"    try:\n        print(1)\n    catch e:\n        print(e)\n",
         "        } else {\n            ol_current_try = ol__try0.prev;\n"
         "            ol_string_t ol_var_e = ol__try0.err;\n"},
        {"    while true:\n        try:\n            try:\n                break\n            catch:\n                print(1)\n"
         "        catch:\n            print(2)\n",
         "                        ol_current_try = ol__try0.prev;\n                        break;\n"},
        {"    let n = 1\n    try:\n        n = 2\n    catch:\n        print(n)\n", "    volatile int64_t ol_var_n = 1LL;\n"},
        // One runtime function per kind the assertions compare; a message left out is ol_no_text.
        {"    assert(true)\n", "    ol_fn_assert(true, ol_no_text);\n"},
        {"    assert(true, \"m\")\n", "    ol_fn_assert(true, ol_str_lit(\"m\"));\n"},
        {"    assert_eq(1, 2)\n", "    ol_fn_assert_eq(1LL, 2LL, ol_no_text);\n"},
        {"    assert_eq(\"a\", \"b\", \"m\")\n",
         "    ol_fn_assert_eq_str(ol_str_lit(\"a\"), ol_str_lit(\"b\"), ol_str_lit(\"m\"));\n"},
        {"    assert_ne(1.5, 2.5)\n", "    ol_fn_assert_ne_float(1.5, 2.5, ol_no_text);\n"},
        {"    assert_ne(true, false)\n", "    ol_fn_assert_ne_bool(true, false, ol_no_text);\n"},
        {"    let xs = array_new(2, \"\")\n", "ol_fn_array_new_str(2LL, ol_str_lit(\"\"))"},
        {"    let xs = array_new(2, 0)\n", "ol_fn_array_new(2LL, 0LL)"},
    };
    expect_bodies("fn f():\n", cases);
}

// Operands that may have an effect, and those before them, are computed in
// order into temporaries; everything else stays inline.
TEST(GeneratorOrder, Table) {
    const char* const head = "let glob = 1\nfn g() -> Int:\n    return 1\n\nfn f():\n";
    const Fragment cases[] = {
        {"    let n = g() - g()\n", "({ __auto_type ol__held0 = ol_fn_g(ol_frames + 1); ol_int_sub(ol__held0, ol_fn_g(ol_frames + 1)); })"},
        {"    let n = g() + glob\n", "({ __auto_type ol__held0 = ol_fn_g(ol_frames + 1); ol_int_add(ol__held0, ol_var_glob); })"},
        {"    let n = glob + g()\n", "({ __auto_type ol__held0 = ol_var_glob; ol_int_add(ol__held0, ol_fn_g(ol_frames + 1)); })"},
        // A local, a literal or a pure built-in needs no temporary.
        {"    let k = 2\n    let n = k + g() + k\n",
         "= ol_int_add(ol_int_add(ol_var_k, ol_fn_g(ol_frames + 1)), ol_var_k);"},
        {"    let s = \"a\"\n    let n = len(s) * 2 + 1\n",
         "ol_int_add(ol_int_mul(((int64_t)(ol_var_s.len)), 2LL), 1LL)"},
        // Of two operands that may fail the left one fails first.
        {"    let xs = [1]\n    let n = xs[1] + xs[2]\n",
         "({ __auto_type ol__held0 = ol_array_get(ol_var_xs, 1LL); ol_int_add(ol__held0, ol_array_get(ol_var_xs, 2LL)); })"},
        {"    let xs = [1]\n    let n = xs[1] * 2 + glob\n",
         "= ol_int_add(ol_int_mul(ol_array_get(ol_var_xs, 1LL), 2LL), ol_var_glob);"},
        // The right side of and/or stays conditional.
        {"    let b = g() > 1 and g() > 2\n", "((ol_fn_g(ol_frames + 1) > 1LL) && (ol_fn_g(ol_frames + 1) > 2LL))"},
        // Index, then value; a map is stored into where it is.
        {"    let xs = [1]\n    xs[g()] = g()\n",
         "    ({ __auto_type ol__held0 = ol_fn_g(ol_frames + 1); ol_array_set(ol_var_xs, ol__held0, (int64_t)(ol_fn_g(ol_frames + 1))); });\n"},
        {"    let m = {1: 2}\n    m[g()] = g()\n",
         "({ __auto_type ol__held0 = ol_fn_g(ol_frames + 1); ol_map_set(&ol_var_m, (int64_t)(ol__held0), (int64_t)(ol_fn_g(ol_frames + 1))); "
         "});"},
        {"    let m = {1: 2}\n    let v = m.remove(g())\n",
         "ol_fn_map_remove(&ol_var_m, (int64_t)(ol_fn_g(ol_frames + 1)))"},
        {"    let xs = [glob, g()]\n",
         "({ __auto_type ol__held0 = ol_var_glob; ol_array_create_numbers(2, (int64_t[]){ (int64_t)(ol__held0), "
         "(int64_t)(ol_fn_g(ol_frames + 1)) }); })"},
        // print computes its arguments before it writes anything.
        {"    print(\"a\", g(), glob)\n",
         "    {\n        __auto_type ol__held0 = ol_fn_g(ol_frames + 1);\n        ol_print_str(ol_str_lit(\"a\"));\n"
         "        ol_print_space();\n        ol_print_int(ol__held0);\n        ol_print_space();\n"
         "        ol_print_int(ol_var_glob);\n        ol_print_newline();\n    }\n"},
        {"    let xs = [1]\n    print(glob, xs[0] + 1)\n",
         "        __auto_type ol__held0 = ol_int_add(ol_array_get(ol_var_xs, 0LL), 1LL);\n"},
        {"    print(g(), glob)\n",
         "    ol_print_int(ol_fn_g(ol_frames + 1));\n    ol_print_space();\n    ol_print_int(ol_var_glob);\n"},
        {"    print(null)\n", "    (void)(NULL), ol_print_str(ol_str_lit(\"null\"));\n"},
        {"    let m = {1: true}\n    print(map_values(m))\n",
         "ol_print_bool_array(ol_fn_map_values(ol_var_m));"},
        {"    let m = {1: true}\n    let vs = map_values(m)\n    print(vs[0])\n",
         "ol_print_bool(ol_array_get(ol_var_vs, 0LL));"},
    };
    expect_bodies(head, cases);
    // Freestanding: the element store is checked as in hosted C, the index computed first.
    const std::string bare =
        body_of(generate(std::string(head) + "    let xs = [1]\n    xs[g()] = g()\n", true), "f");
    EXPECT_NE(bare.find("({ __auto_type ol__held1 = ol_fn_g(); ol_array_set(ol_var_xs, ol__held1, (int64_t)(ol_fn_g())); });"),
              std::string::npos)
        << bare;
}

// A global's map or struct read before a later argument: read where the call
// uses it when the argument may change it in place, held first when the
// argument only reassigns it (the machine's operand keeps the old value).
TEST(GeneratorOrder, AGlobalReadBeforeACallThatReassignsIt) {
    const char* const head =
        "struct P:\n    x: Int\n\nlet p = P(1)\nlet m = {1: 1}\n\nfn renew() -> Int:\n    p = P(2)\n    m = {}\n"
        "    return 1\n\nfn bump() -> Int:\n    p.x = 2\n    m[2] = 2\n    return 1\n\nfn later() -> Int:\n"
        "    return renew()\n\nfn px(a: P, b: Int) -> Int:\n    return b\n\nfn mx(a: Map[Int, Int], b: Int) -> Int:\n"
        "    return b\n\nfn f():\n";
    const Fragment cases[] = {
        {"    let n = px(p, renew())\n",
         "({ __auto_type ol__held0 = ol_var_p; ol_fn_px(ol__held0, ol_fn_renew(ol_frames + 1), ol_frames + 1); })"},
        {"    let n = mx(m, later())\n",
         "({ __auto_type ol__held0 = ol_var_m; ol_fn_mx(ol__held0, ol_fn_later(ol_frames + 1), ol_frames + 1); })"},
        {"    let n = px(p, bump())\n", "= ol_fn_px(ol_var_p, ol_fn_bump(ol_frames + 1), ol_frames + 1);"},
        {"    let n = mx(m, bump())\n", "= ol_fn_mx(ol_var_m, ol_fn_bump(ol_frames + 1), ol_frames + 1);"},
        {"    print(p, renew())\n", "        __auto_type ol__held0 = ol_var_p;\n        __auto_type ol__held1 = ol_fn_renew(ol_frames + 1);\n"},
        {"    print(p, bump())\n", "        ol_print_struct_P(ol_var_p);\n"},
    };
    expect_bodies(head, cases);
}

TEST(GeneratorOrder, OnePrinterPerStructPrinted) {
    const std::string c = generate(
        "struct Q:\n    s: String\n\nstruct P:\n    x: Int\n    q: Q\n\nstruct Unprinted:\n    n: Int\n\n"
        "fn f():\n    let p = P(1, Q(\"a\"))\n    print(p.x, p)\n");
    EXPECT_NE(body_of(c, "f").find("ol_print_struct_P(ol_var_p);"), std::string::npos) << body_of(c, "f");
    for (const char* expected :
         {"static void ol_print_struct_P(ol_struct_P v);\nstatic void ol_print_struct_Q(ol_struct_Q v);\n",
          "static void ol_print_struct_P(ol_struct_P v) {\n    ol_print_str(ol_str_lit(\"P { x: \"));\n"
          "    ol_print_int(v.ol_field_x);\n    ol_print_str(ol_str_lit(\", q: \"));\n    ol_print_struct_Q(v.ol_field_q);\n"
          "    ol_print_str(ol_str_lit(\" }\"));\n}\n"})
        EXPECT_NE(c.find(expected), std::string::npos) << expected;
    EXPECT_EQ(c.find("ol_print_struct_Unprinted"), std::string::npos);
    // The printers come before the functions that call them.
    EXPECT_LT(c.find("/* --- Struct Printers --- */"), c.find("/* --- Function Prototypes --- */"));
}

// Each C name the generator makes for a value of its own (flags and marks,
// old texts, held operands and sums, chain links, loop counters and bounds,
// try frames and results) is declared once in the unit, whatever the
// program's names: names that imitate the suffixes the generator adds
// (`h_0` beside a struct `h`, `h_text` beside the flag of its field `text`)
// or its own names, declared in an inner block or beside them.
TEST(GeneratorNames, InventedNamesAreDeclaredOnce) {
    const std::string head = "struct H:\n    a: String\nstruct P:\n    text: String\n    n: Int\n"
                             "fn main() -> Int:\n    let keep = \"ab\" + \"cd\"\n    let h = H(\"x\" + \"y\")\n";
    const char* bodies[] = {
        // A text refilled in an inner block under the name of the outer struct's flag.
        "    for i in range(2):\n        let h_0 = keep\n        h = H(\"x\" + \"z\")\n        h_0 = \"e\" + \"f\"\n",
        // ... and in the same block.
        "    let h_0 = keep\n    for i in range(2):\n        h = H(\"x\" + \"z\")\n        h_0 = \"e\" + \"f\"\n"
        "    print(h_0, h.a)\n",
        // A list of texts whose marks would take the name, inner and beside.
        "    for i in range(3):\n        let h_0 = [\"a\" + \"b\", \"c\"]\n        h = H(\"x\" + \"z\")\n"
        "        h_0[i % 2] = \"e\" + \"f\"\n        print(len(h_0[0]))\n",
        "    let h_0 = [\"a\" + \"b\", \"c\"]\n    for i in range(3):\n        h = H(\"x\" + \"z\")\n"
        "        h_0[i % 2] = \"e\" + \"f\"\n    print(len(h_0[0]), h.a)\n",
        // Two holders and a refilled text whose names imitate each other's.
        "    let p = P(\"q\" + \"r\", 1)\n    let p_text = keep\n    let h_a = keep\n    for i in range(2):\n"
        "        p = P(keep + \"s\", i)\n        p_text = keep + \"t\"\n        h_a = \"u\" + \"v\"\n"
        "        h = H(\"w\" + \"x\")\n    print(p.text, p_text, h_a, h.a)\n",
        // Variables named like the loop counters, held operands and try frames,
        // old and new, beside loops, tries and held operands of their own.
        "    let _or_iter_0 = [1, 2]\n    let ol__iter0 = 3\n    let __try_frame = 4\n    let ol__try1 = 5\n"
        "    for x in _or_iter_0:\n        for c in \"ab\":\n            try:\n                print(x + ol__iter0, c)\n"
        "            catch e:\n                print(e, __try_frame + ol__try1)\n"
        "    print(keep + \"1\" + \"2\" + \"3\" + \"4\" + \"5\" + \"6\" + \"7\" + \"8\" + \"9\")\n",
    };
    // A declaration of a local (a program's names are "ol_var_", "ol_v{n}_", "ol_p{n}_").
    const std::regex declared(
        R"((?:bool|unsigned char\*|ol_string_t|u?int64_t|size_t|ol_array_t|__auto_type|ol_try_frame_t) (\w+)(?: =|;|,))");
    const std::regex program_name(R"(ol_(?:var|v\d+|p\d+)_\w+)");
    for (const char* body : bodies) {
        const std::string source = head + body + "    return 0\n";
        const std::string c = body_of(generate(source), "main");
        std::map<std::string, int> count;
        for (auto it = std::sregex_iterator(c.begin(), c.end(), declared); it != std::sregex_iterator(); ++it)
            if (!std::regex_match((*it)[1].str(), program_name)) ++count[(*it)[1].str()];
        EXPECT_FALSE(count.empty()) << source;
        for (const auto& [name, n] : count) EXPECT_EQ(n, 1) << name << " in\n" << source << "\n" << c;
    }
}

TEST(GeneratorStatements, LoopTemporariesAreNumberedAcrossTheUnit) {
    const std::string c = generate(
        "fn a():\n    for x in [1]:\n        print(x)\nfn b():\n    for y in [2]:\n        print(y)\n");
    EXPECT_NE(body_of(c, "a").find("ol__iter0"), std::string::npos);
    EXPECT_NE(body_of(c, "b").find("ol__iter2"), std::string::npos);
}

// `for v in range(...)` counts from the bounds read before the loop: no list
// is made. Only a call of the built-in counts; bare-metal code keeps its range.
TEST(GeneratorStatements, ForOverRangeCounts) {
    const Fragment cases[] = {
        {"    for i in range(3):\n        print(i)\n",
         "    {\n        int64_t ol__end2 = (int64_t)(3LL);\n"
         "        uint64_t ol__count1 = ol_range_count(0, ol__end2, 1);\n"
         "        for (uint64_t ol__idx0 = 0; ol__idx0 < ol__count1; ol__idx0++) {\n"
         "            int64_t ol_var_i = ol_range_at(0, 1, ol__idx0);\n"
         "            ol_print_int(ol_var_i);\n"},
        {"    for i in range(g(), 9, -g()):\n        print(i)\n",
         "        int64_t ol__start2 = (int64_t)(ol_fn_g(ol_frames + 1));\n"
         "        int64_t ol__end3 = (int64_t)(9LL);\n"
         "        int64_t ol__step4 = (int64_t)(ol_int_neg(ol_fn_g(ol_frames + 1)));\n"
         "        uint64_t ol__count1 = ol_range_count(ol__start2, ol__end3, ol__step4);\n"},
        {"    for i in (range(1, 2)):\n        print(i)\n",
         "            int64_t ol_var_i = ol_range_at(ol__start2, 1, ol__idx0);\n"},
        {"    for i in range(2):\n        print(i)\n", "ol_fn_range", false},
        // A store in a try body outlives the jump back to its handler.
        {"    for i in range(2):\n        try:\n            i = 5\n        catch:\n            print(i)\n",
         "            volatile int64_t ol_var_i = ol_range_at(0, 1, ol__idx0);\n"},
        {"    for c in \"ab\":\n        try:\n            c = \"x\"\n        catch:\n            print(c)\n",
         "            volatile ol_string_t ol_var_c = ol_str_slice_bytes("},
        // A list of a range is still a list.
        {"    let r = range(2)\n    for i in r:\n        print(i)\n", "int64_t ol_var_i = (int64_t)(ol__iter0.data[ol__idx1]);"},
        // The loop variable hiding a name gets a C variable of its own.
        {"    let i = \"s\"\n    if true:\n        for i in range(2):\n            print(i)\n",
         "int64_t ol_v1_i = ol_range_at(0, 1, ol__idx0);"},
    };
    expect_bodies("fn g() -> Int:\n    return 1\n\nfn f():\n", cases);
    // A kernel counts the same way (its header has the two helpers).
    const std::string bare = generate("fn kernel_main():\n    for i in range(2):\n        print(i)\n", true);
    EXPECT_NE(body_of(bare, "kernel_main").find("uint64_t ol__count1 = ol_range_count(0, ol__end2, 1);"),
              std::string::npos)
        << body_of(bare, "kernel_main");
}

TEST(GeneratorStatements, ReturnInsideATryRestoresTheOuterHandler) {
    const std::string c = generate("fn f() -> Int:\n    try:\n        try:\n            return 1 + 1\n"
                                   "        catch:\n            return 2\n    catch:\n        return 3\n    return 4\n");
    EXPECT_NE(body_of(c, "f").find("                    {\n                        int64_t ol__result2 = ol_int_add(1LL, 1LL);\n"
                                    "                        ol_current_try = ol__try0.prev;\n"
                                    "                        return ol__result2;\n"),
              std::string::npos)
        << body_of(c, "f");
    EXPECT_NE(c.find("ol_try_frame_t ol__try1;"), std::string::npos);
}

TEST(GeneratorStatements, MethodCalls) {
    const Fragment cases[] = {
        {"struct Point:\n    x: Int\nfn Point_move(p: Point, d: Int) -> Int:\n    return d\n"
         "fn f():\n    let p = Point(1)\n    let q = p.move(1)\n",
         "ol_fn_Point_move(ol_var_p, 1LL, ol_frames + 1)"},
        {"fn f():\n    let s = \" a \"\n    let t = s.trim()\n", "ol_fn_str_trim(ol_var_s)"},
        {"fn f():\n    let m = {1: 2}\n    let n = m.size()\n", "((int64_t)(ol_var_m.len))"},
        {"fn f():\n    let m = {1: 2}\n    let h = m.has(1)\n", "ol_fn_map_has(ol_var_m, 1LL)"},
        {"struct Point:\n    x: Int\nfn f():\n    let p = Point(1)\n    let x = p.x\n", "ol_var_p.ol_field_x"},
        // A text's `len` is the runtime's own member, not a field.
        {"fn f():\n    let s = \"ab\"\n    let n = s.len\n", "ol_var_n = ol_var_s.len;"},
    };
    for (const Fragment& f : cases) {
        const std::string body = body_of(generate(f.source), "f");
        EXPECT_NE(body.find(f.expected), std::string::npos) << f.source << "\n--- body\n" << body;
    }
}

// Programs built with the host gcc and run.
class GeneratedProgram : public ::testing::Test {
protected:
    struct Run {
        int status = -1;
        std::string out;
        std::string err;
    };

    Run build_and_run(std::string_view source) {
        const auto dir = std::filesystem::temp_directory_path() /
                         ("orlith_native_gen_" + std::to_string(platform::process_id()) +
                          "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir);
        const auto c_file = dir / "prog.c";
        const auto exe = dir / "prog";
        std::ofstream(c_file) << generate(source);
        platform::SpawnOptions capture;
        capture.capture_output = true;
        auto built = platform::run_process(
            {"gcc", "-O2", c_file.string(), "-o", exe.string(), "-l:libgc.a", "-lm", "-ldl", "-lpthread", "-lrt"}, capture);
        EXPECT_TRUE(built && built->exit_code == 0) << (built ? built->err.substr(0, 2000) : built.error());
        capture.stdin_mode = platform::StdinMode::null_device;
        auto ran = platform::run_process({exe.string()}, capture);
        std::filesystem::remove_all(dir);
        if (!ran) return {};
        return {ran->exit_code, ran->out, ran->err};
    }
};

TEST_F(GeneratedProgram, ArithmeticIndexingAndFailuresAsOnTheMachine) {
    const Run r = build_and_run(R"(
fn risky(n: Int) -> Int:
    try:
        let xs = [1, 2, 3]
        return xs[n]
    catch e:
        print("caught", e)
    return -1

fn main() -> Int:
    let big = 9223372036854775807
    print(big + 1, 7.0 / 2.0, 7 / 2, -7 % 3)
    try:
        print(1 / 0)
    catch e:
        print(e)
    print(risky(1), risky(5))
    let s = "héllo"
    print(s[1], len("abc"))
    for c in "aé":
        print(c)
    let names = ["ada", "bob"]
    names[1] = "cy"
    print(names[0] + names[1], names)
    for n in names:
        print(n)
    let m = {1: 10}
    try:
        print(m[2])
    catch e:
        print(e)
    let i = 0
    while i < 5:
        i = i + 1
        try:
            if i == 2:
                continue
            if i == 4:
                break
            print("i", i)
        catch:
            print("never")
    throw "done"
)");
    EXPECT_EQ(r.out,
              "-9223372036854775808 3.5 3 -1\n"
              "Division by zero\n"
              "caught Index 5 out of bounds (len 3)\n"
              "2 -1\n"
              "é 3\n"
              "a\né\n"
              "adacy [ada, cy]\n"
              "ada\ncy\n"
              "Key '2' not found in map\n"
              "i 1\ni 3\n");
    EXPECT_EQ(r.err, "Uncaught Exception: done\n");
    EXPECT_EQ(r.status, 1);
}

}  // namespace
}  // namespace orlith::native
