// Calls: built-ins with rules of their own, method calls, ordinary calls and
// the signature table.
#include <gtest/gtest.h>

#include "check_support.h"

namespace orlith {
namespace {

// Declarations checked before every expression: Point and Other with dist functions of different
// shapes, a user Color struct with four Int fields that built-in Color parameters accept, the free
// function shift, and one variable of each kind. a has type Any because map_get returns Any, and
// ft is a tuple whose first field holds the function sin.
const char* const kPrelude =
    "struct Point:\n"
    "    x: Int\n"
    "    y: Int\n"
    "struct Other:\n"
    "    v: Int\n"
    "struct Color:\n"
    "    r: Int\n"
    "    g: Int\n"
    "    b: Int\n"
    "    a: Int\n"
    "fn Point_dist(self: Point, other: Point) -> Float:\n"
    "    return 0.0\n"
    "fn Other_dist(x: Int) -> Float:\n"
    "    return 1.0\n"
    "fn shift(p: Point, by: Int) -> Point:\n"
    "    return p\n"
    "let p = Point(1, 2)\n"
    "let q = Point(3, 4)\n"
    "let o = Other(1)\n"
    "let c = Color(1, 2, 3, 255)\n"
    "let s = \"text\"\n"
    "let l = [1, 2]\n"
    "let m: Map[String, Int] = {\"a\": 1}\n"
    "let t = (1, \"two\")\n"
    "let a = map_get(m, \"a\")\n"
    "let i = 3\n"
    "let ft = (sin, 2)\n";

// print and show take any number of arguments of any type; len takes exactly one List, String, Map
// or Tuple; range takes one to three Ints.
TEST(SpecialCalls, PrintLenRange) {
    // expect_types checks each expression after the prelude and compares its type text or its
    // first error. Count errors span the whole call, while type errors span the offending
    // argument, as 1:5-1:5 over i. Any is refused by len but accepted by range.
    test::expect_types(
        kPrelude,
        {
            {"print()", "Unit"},
            {"show(1, \"a\", p, l, a)", "Unit"},
            {"print(nope)", "1:7-1:10: Undefined variable 'nope'"},
            {"len(\"abc\")", "Int"},
            {"len(l)", "Int"},
            {"len(m)", "Int"},
            {"len(t)", "Int"},
            {"len(i)", "1:5-1:5: 'len' requires List, String, Map, or Tuple, found Int"},
            {"len(a)", "1:5-1:5: 'len' requires List, String, Map, or Tuple, found Any"},
            {"len(l, l)", "1:1-1:9: 'len' expects 1 argument, but 2 were provided"},
            {"len()", "1:1-1:5: 'len' expects 1 argument, but 0 were provided"},
            {"range(3)", "List[Int]"},
            {"range(1, 10, 2)", "List[Int]"},
            {"range(a)", "List[Int]"},
            {"range(1, 2, 3, 4)", "1:1-1:17: 'range' expects 1 to 3 arguments, but 4 were provided"},
            {"range()", "1:1-1:7: 'range' expects 1 to 3 arguments, but 0 were provided"},
            {"range(1, 2.0)", "1:10-1:12: 'range' arguments must be Int, found Float"},
        });
}

// input and enter share one rule and name themselves in errors; panic and the assert family check
// their message as String.
TEST(SpecialCalls, InputPanicAssert) {
    // Any passes where a String message is needed, as in panic(a). assert_eq reports incompatible
    // operands over the whole call, and null is compatible with a struct on either side.
    test::expect_types(
        kPrelude,
        {
            {"input()", "String"},
            {"enter(\"name? \")", "String"},
            {"input(1)", "1:7-1:7: 'input' prompt must be String, found Int"},
            {"enter(1)", "1:7-1:7: 'enter' prompt must be String, found Int"},
            {"input(\"a\", \"b\")",
             "1:1-1:15: 'input' expects at most 1 argument (optional prompt), but 2 were provided"},
            {"panic(\"boom\")", "Unit"},
            {"panic(a)", "Unit"},
            {"panic()", "1:1-1:7: 'panic' expects 1 argument (message), but 0 were provided"},
            {"panic(1)", "1:7-1:7: 'panic' message must be String, found Int"},
            {"assert(1 < 2, \"ordered\")", "Unit"},
            {"assert(1)", "1:8-1:8: 'assert' condition must be Bool, found Int"},
            {"assert(true, 2)", "1:14-1:14: 'assert' message must be String, found Int"},
            {"assert()",
             "1:1-1:8: 'assert' expects 1 or 2 arguments (condition [, message]), but 0 were provided"},
            {"assert_eq(1, 1)", "Unit"},
            {"assert_eq(\"a\", \"b\", \"same\")", "Unit"},
            {"assert_eq(1, 1.0)",
             "1:1-1:17: 'assert_eq' arguments must be of compatible types, found Int and Float"},
            {"assert_ne(p, null)", "Unit"},
            {"assert_ne(null, p)", "Unit"},
            {"assert_eq(1)",
             "1:1-1:12: 'assert_eq' expects 2 or 3 arguments (actual, expected [, message]), but 1 were "
             "provided"},
            {"assert_ne(1, 2, 3)", "1:17-1:17: 'assert_ne' message must be String, found Int"},
        });
}

// array_new takes its element type from the default value; push and array_push share one rule.
TEST(SpecialCalls, ArraysAndThreads) {
    // An Any element may be pushed into a List of Int, but a String may not; a first argument of
    // type Any is refused as not a List. thread_spawn takes a String function name and an optional
    // Int.
    test::expect_types(
        kPrelude,
        {
            {"array_new(3, 0)", "List[Int]"},
            {"array_new(3, \"x\")", "List[String]"},
            {"array_new(\"3\", 0)", "1:11-1:13: 'array_new' length must be Int, found String"},
            {"array_new(3)", "1:1-1:12: 'array_new' expects 2 arguments (length, default_value), got 1"},
            {"push(l, 1)", "Unit"},
            {"array_push(l, a)", "Unit"},
            {"push(l, \"x\")", "1:9-1:11: Cannot push String into array of Int"},
            {"push(a, 1)", "1:6-1:6: 'push' requires List as first argument, found Any"},
            {"array_push(s, 1)", "1:12-1:12: 'array_push' requires List as first argument, found String"},
            {"push(l)", "1:1-1:7: 'push' expects 2 arguments (array, element)"},
            // Both arguments are checked before the first one's type is looked at.
            {"push(5, nope)", "1:9-1:12: Undefined variable 'nope'"},
            {"thread_spawn(\"worker\")", "Int"},
            {"thread_spawn(\"worker\", 5)", "Int"},
            {"thread_spawn(\"worker\", true)", "1:24-1:27: 'thread_spawn' argument must be Int, found Bool"},
            {"thread_spawn(1)", "1:14-1:14: 'thread_spawn' function_name must be String, found Int"},
            {"thread_spawn()",
             "1:1-1:14: 'thread_spawn' expects 1 or 2 arguments (function_name [, arg]), but 0 were "
             "provided"},
        });
}

// A special rule wins over any variable, extern or function of the same name whenever the name is
// called.
TEST(SpecialCalls, TakePrecedenceOverVariablesAndFunctions) {
    // An extern of print's name gives the name as a value its signature, but
    // calls by that name still follow the print rule.
    EXPECT_EQ(test::type_of("extern fn print(x: Int) -> Int\n", "print(\"any\", 2)"), "Unit");
    // Read alone, print takes the extern's type, since the special rule applies only to calls.
    EXPECT_EQ(test::type_of("extern fn print(x: Int) -> Int\n", "print"), "fn(Int) -> Int");
    // A variable named len does not hide the len call.
    EXPECT_EQ(test::type_of("let len = 5\n", "len(\"abc\")"), "Int");
    // The table rows of the five names with rules count only as values.
    EXPECT_EQ(test::type_of("", "assert_eq(\"a\", \"a\")"), "Unit");
    // Declaring a function with a special name is an error whose span covers the whole
    // declaration.
    EXPECT_EQ(test::check_source("fn panic(m: String):\n    return\n"),
              "1:1-3:1: Cannot declare function 'panic': the name belongs to a built-in function; choose "
              "another name");
}

// The call of a built-in's plain name is checked against the table row, even where a variable of
// that name is in scope.
TEST(OrdinaryCalls, ByABuiltinsNameReachTheBuiltin) {
    // Every engine calls the built-in by its name, whatever variable has it:
    // the call is checked against the built-in's row, the name read alone is
    // the variable.
    test::expect_types("let sqrt = 2.0\nlet str_trim = 5\nlet os_exec = \"x\"\n",
                       {
                           {"sqrt(sqrt)", "Float"},
                           {"sqrt", "Float"},
                           {"sqrt(\"a\")", "1:6-1:8: Type mismatch in argument 1: expected Float, found String"},
                           {"sqrt()", "1:1-1:6: Function expects 1 arguments, but 0 were provided"},
                           {"str_trim(\" a \")", "String"},
                           {"os_exec(os_exec)", "Int"},
                           // Only a call by the plain name is the built-in's.
                           {"(sqrt)(1.0)", "1:1-1:11: Cannot call non-function of type 'Float'"},
                       });
    // An extern that gives a built-in its signature is what the call meets.
    EXPECT_EQ(test::type_of("extern fn sqrt(x: Int) -> Int\nlet sqrt = 2.0\n", "sqrt(3)"), "Int");
}

// String methods each have fixed counts; the two-argument methods check their argument types
// together.
TEST(MethodCalls, Strings) {
    // len and length are aliases. split, index_of and starts_with report a bad argument over that
    // argument, while replace and substring report it over the whole call. Arguments are checked
    // before the method's own rule, so an undefined variable is reported first.
    test::expect_types(
        kPrelude,
        {
            {"s.len()", "Int"},
            {"s.length()", "Int"},
            {"s.len(1)", "1:1-1:8: 'len' expects 0 arguments, got 1"},
            {"s.trim(1)", "1:1-1:9: 'trim' expects 0 arguments, got 1"},
            {"s.to_upper()", "String"},
            {"s.to_lower(1, 2)", "1:1-1:16: 'to_lower' expects 0 arguments, got 2"},
            {"s.split(\",\")", "List[String]"},
            {"s.split(a)", "List[String]"},
            {"s.split(1)", "1:9-1:9: 'split' delimiter must be String, got Int"},
            {"s.split()", "1:1-1:9: 'split' expects 1 argument (delimiter: String), got 0"},
            {"s.replace(\"a\", \"b\")", "String"},
            {"s.replace(\"a\", 1)", "1:1-1:17: 'replace' arguments must be Strings"},
            {"s.replace(\"a\", nope)", "1:16-1:19: Undefined variable 'nope'"},
            {"s.replace(\"a\")", "1:1-1:14: 'replace' expects 2 arguments (from: String, to: String), got 1"},
            {"s.substring(0, 2)", "String"},
            {"s.substring(0, \"2\")", "1:1-1:19: 'substring' arguments must be Ints"},
            {"s.substring(0)", "1:1-1:14: 'substring' expects 2 arguments (start: Int, end: Int), got 1"},
            {"s.index_of(\"x\")", "Int"},
            {"s.index_of(1)", "1:12-1:12: 'index_of' argument must be String, got Int"},
            {"s.index_of()", "1:1-1:12: 'index_of' expects 1 argument (String), got 0"},
            {"s.contains(\"x\")", "Bool"},
            {"s.starts_with(1)", "1:15-1:15: 'starts_with' argument must be String, got Int"},
            {"s.ends_with(\"a\", \"b\")", "1:1-1:21: 'ends_with' expects 1 argument (String), got 2"},
            {"s.foo()", "1:1-1:5: String has no method 'foo'"},
            {"\"lit\".len()", "Int"},
        });
}

// Lists have only len and length; maps have len and size but not length.
TEST(MethodCalls, ListsAndMaps) {
    // get, remove, has and contains check the key against the map's key type and report a mismatch
    // over the key. get and remove return the value type, keys gives List[String] and values gives
    // List[Int] for m, and an empty map literal gives List[Any].
    test::expect_types(kPrelude,
                       {
                           {"l.len()", "Int"},
                           {"l.length(1)", "1:1-1:11: 'length' expects 0 arguments, got 1"},
                           {"l.push(1)", "1:1-1:6: List has no method 'push'"},
                           {"m.get(\"a\")", "Int"},
                           {"m.get(1)", "1:7-1:7: 'get' key mismatch: expected String, got Int"},
                           {"m.get()", "1:1-1:7: 'get' expects 1 argument (key), got 0"},
                           {"m.remove(\"a\")", "Int"},
                           {"m.remove(1)", "1:10-1:10: 'remove' key mismatch: expected String, got Int"},
                           {"m.has(\"a\")", "Bool"},
                           {"m.contains(2)", "1:12-1:12: 'contains' key mismatch: expected String, got Int"},
                           {"m.has()", "1:1-1:7: 'has' expects 1 argument (key), got 0"},
                           {"m.keys()", "List[String]"},
                           {"m.values()", "List[Int]"},
                           {"m.values(1)", "1:1-1:11: 'values' expects 0 arguments, got 1"},
                           {"m.size()", "Int"},
                           {"m.len()", "Int"},
                           {"m.length()", "1:1-1:8: Map has no method 'length'"},
                           {"{}.keys()", "List[Any]"},
                       });
}

// A method call x.f looks first for a function named after x's struct, then for f itself, then
// reads f as a member.
TEST(MethodCalls, Structs) {
    // p.dist finds Point_dist, with p as self, so the count in its error leaves self out. p.shift
    // has no Point_shift and becomes shift(p, 2), so calls chain. Other_dist takes an Int first,
    // so o is not passed and the call is checked as an ordinary one; a field of type Int is not
    // callable.
    test::expect_types(kPrelude,
                       {
                           {"p.dist(q)", "Float"},
                           {"p.dist(null)", "Float"},
                           {"p.dist()", "1:1-1:8: Method 'dist' expects 1 arguments, but 0 were provided"},
                           {"p.dist(1)", "1:8-1:8: Type mismatch in argument 1: expected Point, found Int"},
                           // Without Point_shift the bare function name is the candidate.
                           {"p.shift(2)", "Point"},
                           {"p.shift(2).shift(3).dist(q)", "Float"},
                           // Other_dist does not accept an Other first: path 3 reads the
                           // member as a value and calls it with all its parameters.
                           {"o.dist(1)", "Float"},
                           {"o.dist(o)", "1:8-1:8: Type mismatch in argument 1: expected Int, found Other"},
                           {"o.dist()", "1:1-1:8: Function expects 1 arguments, but 0 were provided"},
                           {"o.v()", "1:1-1:5: Cannot call non-function of type 'Int'"},
                           {"o.nothing()", "1:1-1:9: Struct 'Other' has no field 'nothing'"},
                       });
    // The struct need not be declared for a method to be found.
    EXPECT_EQ(test::type_of("fn Ghost_hi(g: Ghost) -> Int:\n    return 1\nlet g: Ghost = null\n", "g.hi()"),
              "Int");
    // Without Ghost_hi, the undeclared struct name itself is the error.
    EXPECT_EQ(test::type_of("let g: Ghost = null\n", "g.hi()"), "1:1-1:4: Unknown struct 'Ghost'");
    // Path 3 with a struct method whose first parameter takes no struct.
    EXPECT_EQ(
        test::type_of("struct P:\n    x: Int\nfn P_dist(x: Int) -> Float:\n    return 1.0\nlet p = P(1)\n",
                      "p.dist(p)"),
        "1:8-1:8: Type mismatch in argument 1: expected Int, found P");
}

// A struct name is called as a constructor that takes its fields in order.
TEST(OrdinaryCalls, FunctionsConstructorsAndValues) {
    // null fits a Point parameter. Int and Any are both not callable. A function stored in a tuple
    // field or read through parentheses keeps its full type, but print has no value to read, so
    // (print) is an undefined variable. Int is not widened to Float.
    test::expect_types(
        kPrelude,
        {
            {"Point(1, 2)", "Point"},
            {"Point(1)", "1:1-1:8: Function expects 2 arguments, but 1 were provided"},
            {"Point(1, \"2\")", "1:10-1:12: Type mismatch in argument 2: expected Int, found String"},
            {"shift(p, 1)", "Point"},
            {"shift(null, 1)", "Point"},
            {"i()", "1:1-1:3: Cannot call non-function of type 'Int'"},
            {"a()", "1:1-1:3: Cannot call non-function of type 'Any'"},
            {"ft.0(1.0)", "Float"},
            {"ft.0(1)", "1:6-1:6: Type mismatch in argument 1: expected Float, found Int"},
            {"(sin)(1.0)", "Float"},
            {"(print)(1)", "1:2-1:6: Undefined variable 'print'"},
            {"nope(1)", "1:1-1:4: Undefined variable 'nope'"},
            {"sin(1.0, 2.0)", "1:1-1:13: Function expects 1 arguments, but 2 were provided"},
        });
}

// At least one call per family of the signature table.
TEST(OrdinaryCalls, SignatureTableFamilies) {
    // Each row's parameters and result come from the signature table. The user Color struct and
    // null fit a Color parameter, Point does not, and sin refuses an Int because the table asks
    // for Float.
    test::expect_types(
        kPrelude, {
                      {"os_name()", "String"},
                      {"os_get_env(\"HOME\")", "String"},
                      {"os_set_env(\"A\", \"b\")", "Bool"},
                      {"os_exit(1)", "Unit"},
                      {"mem_read_u8(0)", "Int"},
                      {"outb(1016, 65)", "Unit"},
                      {"cpu_halt()", "Unit"},
                      {"gui_init_window(640, 480, \"t\")", "Int"},
                      {"gui_clear(c)", "Unit"},
                      {"gui_clear(null)", "Unit"},
                      {"gui_clear(p)", "1:11-1:11: Type mismatch in argument 1: expected Color, found Point"},
                      {"gui_draw_text(\"hi\", 1, 2, 3, c)", "Unit"},
                      {"gui_draw_text(1, 1, 2, 3, c)",
                       "1:15-1:15: Type mismatch in argument 1: expected String, found Int"},
                      {"gui_is_key_down(32)", "Bool"},
                      {"time_get_time_sec()", "Float"},
                      {"time_now_sec()", "Int"},
                      {"gui_get_delta_time()", "Float"},
                      {"audio_play_tone(440, 100)", "Unit"},
                      {"gui_get_window_width()", "Int"},
                      {"ui_button(1, 2, 3, 4, \"ok\")", "Bool"},
                      {"gui_draw_rounded_rect(1, 2, 3, 4, 5, c)", "Unit"},
                      {"ui_toggle_switch(1, 2, true)", "Bool"},
                      {"to_float(1)", "Float"},
                      {"to_int(1.5)", "Int"},
                      {"sin(1.0)", "Float"},
                      {"sin(1)", "1:5-1:5: Type mismatch in argument 1: expected Float, found Int"},
                      {"ui_switch_animated(1, 2, 3, 4, true, 0.5)", "Bool"},
                      {"map_get(1, \"x\")", "Any"},
                      {"map_keys(m)", "List[Any]"},
                      {"map_remove(m, \"a\")", "Unit"},
                      {"str_split(\"a,b\", \",\")", "List[String]"},
                      {"net_udp_recv_from(3, 512)", "(String, String, Int)"},
                      {"net_http_get(\"http://x\")", "String"},
                      {"io_read_char()", "String"},
                      {"fs_list_dir(\".\")", "List[String]"},
                      {"os_get_args()", "List[String]"},
                      {"thread_join(1)", "Int"},
                      {"channel_send_string(1, \"x\")", "Bool"},
                      {"json_get_float(\"{}\", \"a\")", "Float"},
                      {"fs_file_size(\"f\")", "Int"},
                      {"net_url_encode(\"a b\")", "String"},
                      {"math_atan2(1.0, 2.0)", "Float"},
                      {"math_rand_int(1, 6)", "Int"},
                      {"time_now_ms()", "Int"},
                  });
    // Any results fit anywhere compatibility is asked.
    EXPECT_EQ(test::check_source("let x: Int = map_get({}, 1)\nlet y: List[String] = map_keys({})\n"), "ok");
    // Without a declared Color, a Color parameter takes only null.
    EXPECT_EQ(test::type_of("", "gui_clear(null)"), "Unit");
}

}  // namespace
}  // namespace orlith
