// Whole programs through check_program: declarations and statements.
#include <gtest/gtest.h>

#include "check_support.h"

namespace orlith {
namespace {

const char* const kPoint = "struct Point:\n    x: Int\n    y: Int\n";

TEST(CheckProgram, Declarations) {
    test::expect_outcomes({
        {"", "ok"},
        {"# only a comment\n", "ok"},
        // Signatures are known before any body or statement is checked.
        {"let x: Int = f()\nfn f() -> Int:\n    return g()\nfn g() -> Int:\n    return f()\n", "ok"},
        {"fn sin(x: Float) -> Float:\n    return x\n",
         "1:1-3:1: Cannot declare function 'sin': the name belongs to a built-in function; choose another "
         "name"},
        {"extern fn sin(x: Int) -> Int\nlet y: Int = sin(3)\n", "ok"},
        {"extern fn sqrt(x: Int) -> Int\nlet y = sqrt(2.0)\n",
         "2:14-2:16: Type mismatch in argument 1: expected Int, found Float"},
        {"extern fn foo(x: Int)\nextern fn foo(x: Int)\n",
         "2:1-2:21: Duplicate function declaration 'foo'; previously declared at 1:1-1:21"},
        {"fn foo():\n    return\nextern fn foo()\n",
         "3:1-3:15: Duplicate function declaration 'foo'; previously declared at 1:1-3:1"},
        {"extern fn foo()\nfn foo():\n    return\n",
         "2:1-4:1: Duplicate function declaration 'foo'; previously declared at 1:1-1:15"},
        // The six extern-only built-ins are unknown until declared.
        {"puts(\"x\")\n", "1:1-1:4: Undefined variable 'puts'"},
        {"extern fn puts(s: String) -> Int\nlet n: Int = puts(\"x\")\n", "ok"},
        // An extern cannot replace a struct.
        {"struct Vec:\n    x: Int\nextern fn Vec(x: Float) -> Float\n",
         "3:1-3:32: Duplicate function declaration 'Vec'; previously declared at 1:1-3:1"},
        {"struct P:\n    x: Int\nfn P() -> Int:\n    return 1\n",
         "3:1-5:1: Duplicate function declaration 'P'; previously declared at 1:1-3:1"},
        {"struct P:\n    x: Int\nstruct P:\n    y: Int\n",
         "3:1-5:1: Duplicate struct declaration 'P'; previously declared at 1:1-3:1"},
        {"struct P:\n    x: Int\n    y: Int\n    x: Float\n", "4:5-4:12: Duplicate field 'x' in struct 'P'"},
        {"struct P:\n    x: List\n", "2:8-2:11: Type 'List' expects 1 generic type argument, found 0"},
        {"fn f(a: Map[Int]) -> Int:\n    return 1\n",
         "1:9-1:16: Type 'Map' expects 2 generic type arguments, found 1"},
        {"fn f() -> Int[Int]:\n    return 1\n", "1:11-1:18: Type 'Int' does not take generic type arguments"},
        // A function sees the globals defined above it, not those below.
        {"let g = 1\nfn f() -> Int:\n    return g\n", "ok"},
        {"fn f() -> Int:\n    return g\nlet g = 1\n", "2:12-2:12: Undefined variable 'g'"},
        // Parameters: a repeated name keeps the last type.
        {"fn f(a: Int, a: String) -> String:\n    return a\n", "ok"},
        // Include items are left to the loader.
        {"include \"std:math\"\nlet x = 1\n", "ok"},
    });
}

TEST(CheckProgram, NamesOfBuiltins) {
    const std::string fn_taken = "': the name belongs to a built-in function; choose another name";
    const std::string type_taken = "': the name belongs to a built-in type; choose another name";
    const std::string held =
        "' holding a function: a call by that name calls the built-in function; choose another name";
    const std::string extern_held =
        "' holding a function: a call by that name calls the extern function; choose another name";
    test::expect_outcomes({
        // The names checked by call rules of their own and with no table row.
        {"fn print(x: Int):\n    return\n", "1:1-3:1: Cannot declare function 'print" + fn_taken},
        {"fn show(x: Int):\n    return\n", "1:1-3:1: Cannot declare function 'show" + fn_taken},
        {"fn len(x: Int) -> Int:\n    return x\n", "1:1-3:1: Cannot declare function 'len" + fn_taken},
        {"fn range(n: Int) -> Int:\n    return n\n", "1:1-3:1: Cannot declare function 'range" + fn_taken},
        {"fn input() -> String:\n    return \"\"\n", "1:1-3:1: Cannot declare function 'input" + fn_taken},
        {"fn enter() -> String:\n    return \"\"\n", "1:1-3:1: Cannot declare function 'enter" + fn_taken},
        {"fn array_new(n: Int):\n    return\n", "1:1-3:1: Cannot declare function 'array_new" + fn_taken},
        {"fn push(xs: List[Int], v: Int):\n    return\n",
         "1:1-3:1: Cannot declare function 'push" + fn_taken},
        {"fn array_push(xs: List[Int], v: Int):\n    return\n",
         "1:1-3:1: Cannot declare function 'array_push" + fn_taken},
        // At the function's own position, after the structs and earlier signatures.
        {"let a = 1\nfn ok() -> Int:\n    return 1\nfn push(v: Int):\n    return\n",
         "4:1-6:1: Cannot declare function 'push" + fn_taken},
        // Names are exact: case and affixes make another name.
        {"fn Print():\n    return\nfn push_all():\n    return\nfn my_len() -> Int:\n    return 0\n", "ok"},
        // An extern of such a name keeps its role.
        {"extern fn print(x: Int)\n", "ok"},
        // A table row (also one of the five with call rules) is refused alike:
        // it has no place in the program to point at.
        {"fn sqrt(x: Float) -> Float:\n    return x\n", "1:1-3:1: Cannot declare function 'sqrt" + fn_taken},
        {"fn assert(c: Bool):\n    return\n", "1:1-3:1: Cannot declare function 'assert" + fn_taken},
        // An extern-only built-in has no row until an extern declares it.
        {"fn puts(s: String):\n    return\n", "ok"},
        // Once an extern has replaced the row, the extern is what a function clashes with.
        {"extern fn sqrt(x: Int) -> Int\nfn sqrt(x: Float) -> Float:\n    return x\n",
         "2:1-4:1: Duplicate function declaration 'sqrt'; previously declared at 1:1-1:29"},
        // Structs: any name called as a built-in, with or without a table row.
        {"struct sqrt:\n    x: Float\n", "1:1-3:1: Cannot declare struct 'sqrt" + fn_taken},
        {"struct sin:\n    x: Int\nlet s: sin = sin(1)\n", "1:1-3:1: Cannot declare struct 'sin" + fn_taken},
        {"struct print:\n    x: Int\n", "1:1-3:1: Cannot declare struct 'print" + fn_taken},
        {"struct thread_spawn:\n    x: Int\n", "1:1-3:1: Cannot declare struct 'thread_spawn" + fn_taken},
        {"struct ui_card:\n    x: Int\n", "1:1-3:1: Cannot declare struct 'ui_card" + fn_taken},
        // An extern-only built-in is called only once declared, which a struct of its name forbids.
        {"struct puts:\n    x: Int\nlet p = puts(1)\n", "ok"},
        {"struct puts:\n    x: Int\nextern fn puts(s: String) -> Int\n",
         "3:1-3:32: Duplicate function declaration 'puts'; previously declared at 1:1-3:1"},
        // Structs named like the types an annotation resolves itself; Any stays a struct name.
        {"struct Unit:\n    name: String\n", "1:1-3:1: Cannot declare struct 'Unit" + type_taken},
        {"struct Int:\n    x: Int\n", "1:1-3:1: Cannot declare struct 'Int" + type_taken},
        {"struct Float:\n    x: Int\n", "1:1-3:1: Cannot declare struct 'Float" + type_taken},
        {"struct Bool:\n    x: Int\n", "1:1-3:1: Cannot declare struct 'Bool" + type_taken},
        {"struct String:\n    x: Int\n", "1:1-3:1: Cannot declare struct 'String" + type_taken},
        {"struct List:\n    x: Int\n", "1:1-3:1: Cannot declare struct 'List" + type_taken},
        {"struct Map:\n    x: Int\n", "1:1-3:1: Cannot declare struct 'Map" + type_taken},
        {"struct Tuple:\n    x: Int\n", "1:1-3:1: Cannot declare struct 'Tuple" + type_taken},
        {"struct Any:\n    x: Int\nlet a: Any = Any(1)\n", "ok"},
        {"struct Units:\n    name: String\nstruct unit:\n    name: String\n", "ok"},
        // A variable holding a function under a name called as a built-in,
        // from the signature table or with a call rule, in a `let` or a loop.
        {"fn f(x: Float) -> Float:\n    return x\nlet sqrt = f\n",
         "3:1-3:12: Cannot declare variable 'sqrt" + held},
        {"let os_exec = sin\n", "1:1-1:17: Cannot declare variable 'os_exec" + held},
        {"fn f():\n    let print = sin\n", "2:5-2:19: Cannot declare variable 'print" + held},
        {"fn f():\n    for show in [sin, cos]:\n        show(1.0)\n",
         "2:5-4:1: Cannot declare variable 'show" + held},
        // Other values keep such names, and functions keep other names.
        {"let sqrt = 2.0\nlet len = [sin]\nfor print in [1, 2]:\n    print(print)\n", "ok"},
        {"let puts = sin\nlet Sqrt = sin\nlet my_sqrt = sqrt\n", "ok"},
        // A name an extern declares is called as the extern (an extern-only
        // built-in or any other), wherever the extern stands.
        {"extern fn abs(x: Int) -> Int\nfn twice(x: Int) -> Int:\n    return x * 2\nfn main():\n"
         "    let abs = twice\n    print(abs(-4))\n",
         "5:5-5:19: Cannot declare variable 'abs" + extern_held},
        {"let puts = sin\nextern fn puts(s: String) -> Int\n",
         "1:1-1:14: Cannot declare variable 'puts" + extern_held},
        {"extern fn blink(n: Int) -> Int\nfor blink in [abs_of, sign_of]:\n    blink(1)\n"
         "fn abs_of(n: Int) -> Int:\n    return n\nfn sign_of(n: Int) -> Int:\n    return 1\n",
         "2:1-4:1: Cannot declare variable 'blink" + extern_held},
        // A built-in's name keeps its own words when an extern declares it too.
        {"extern fn sqrt(x: Float) -> Float\nlet sqrt = sin\n",
         "2:1-2:14: Cannot declare variable 'sqrt" + held},
        // An extern's name still holds any other value.
        {"extern fn abs(x: Int) -> Int\nlet abs = 5\nlet n: Int = abs + 1\n", "ok"},
        // Structs come before functions: the later struct is the error reported.
        {"fn push(v: Int):\n    return\nstruct P:\n    x: Int\nstruct Unit:\n    x: Int\n",
         "5:1-7:1: Cannot declare struct 'Unit" + type_taken},
    });
}

TEST(CheckProgram, LetAndAssign) {
    test::expect_outcomes({
        {"let x: Float = 1\n",
         "1:1-1:16: Type mismatch: variable 'x' declared as Float, but initialized with Int"},
        {std::string(kPoint).append("let p: Point = null\nlet q: Point = p\n"), "ok"},
        {"let x = 1\nlet x = \"now a string\"\nlet y: String = x\n", "ok"},
        {"let a: Any = 1\n",
         "1:1-1:14: Type mismatch: variable 'a' declared as Any, but initialized with Int"},
        {"let a: List[Int] = []\nlet m: Map[String, Int] = {}\nlet v: Int = map_get(m, \"k\")\n", "ok"},
        {"x = 1\n", "1:1-1:5: Cannot assign to undeclared variable 'x'; use 'let x = ...' to declare it"},
        // The name is looked up before the value is checked.
        {"x = nope\n", "1:1-1:8: Cannot assign to undeclared variable 'x'; use 'let x = ...' to declare it"},
        {"sin = 1\n",
         "1:1-1:7: Cannot assign to undeclared variable 'sin'; use 'let sin = ...' to declare it"},
        {"let x = 1\nx = 2.5\n", "2:1-2:7: Type mismatch in assignment to 'x': expected Int, found Float"},
        {"let x = 1\nx = map_get({}, 1)\nx = 3\n", "ok"},
        {"if true:\n    let inner = 1\ninner = 2\n",
         "3:1-3:9: Cannot assign to undeclared variable 'inner'; use 'let inner = ...' to declare it"},
    });
}

TEST(CheckProgram, FieldAndIndexAssignment) {
    const std::string point = kPoint;
    test::expect_outcomes({
        {(point + "let p = Point(1, 2)\np.x = 3\n"), "ok"},
        {(point + "let p = Point(1, 2)\np.x = \"s\"\n"),
         "5:1-5:9: Type mismatch in field assignment: cannot assign String to field 'x' of type Int"},
        {(point + "let p = Point(1, 2)\np.z = 1\n"), "5:1-5:7: Struct 'Point' has no field 'z'"},
        {"let n = 1\nn.x = 1\n", "2:1-2:7: Cannot assign field 'x' on non-struct type Int"},
        {"let f: Foo = null\nf.x = 1\n", "2:1-2:7: Unknown struct 'Foo'"},
        // The object is checked before the value.
        {"q.x = nope\n", "1:1-1:1: Undefined variable 'q'"},
        {"let l = [1, 2]\nl[0] = 5\n", "ok"},
        {"let l = [1, 2]\nl[0] = \"s\"\n",
         "2:1-2:10: Type mismatch in index assignment: cannot assign String to array of Int"},
        {"let l = [1, 2]\nl[map_get({}, 0)] = 5\n", "2:3-2:16: Array index must be Int, found Any"},
        {"let m = {\"a\": 1}\nm[\"b\"] = 2\n", "ok"},
        {"let m = {\"a\": 1}\nm[map_get({}, 0)] = 2\n", "ok"},
        {"let m = {\"a\": 1}\nm[1] = 2\n", "2:3-2:3: Type mismatch in map key: expected String, found Int"},
        {"let m = {\"a\": 1}\nm[\"b\"] = true\n",
         "2:1-2:13: Type mismatch in map value assignment: cannot assign Bool to map of value type Int"},
        {"let s = \"abc\"\ns[0] = \"x\"\n", "2:1-2:10: Cannot index-assign into non-collection type String"},
        {"let t = (1, 2)\nt[0] = 3\n", "2:1-2:8: Cannot index-assign into non-collection type (Int, Int)"},
        {"let a = map_get({}, 0)\na[0] = 3\n", "2:1-2:8: Cannot index-assign into non-collection type Any"},
        // Object, index and value are all checked before the target's type is looked at.
        {"let s = \"abc\"\ns[0] = nope\n", "2:8-2:11: Undefined variable 'nope'"},
    });
}

TEST(CheckProgram, Conditions) {
    test::expect_outcomes({
        {"if map_get({}, 1):\n    print(1)\n", "1:4-1:17: Condition for 'if' must be Bool, found Any"},
        {"if 1 < 2:\n    print(1)\nelif 3:\n    print(2)\nelse:\n    print(3)\n",
         "3:6-3:6: Condition for 'elif' must be Bool, found Int"},
        {"while 1:\n    print(1)\n", "1:7-1:7: Condition for 'while' must be Bool, found Int"},
        {"let b = true\nwhile b:\n    b = false\n", "ok"},
        // Each branch has its own scope.
        {"if true:\n    let a = 1\nelif false:\n    let a = \"s\"\nelse:\n    let a = 2.0\nprint(a)\n",
         "7:7-7:7: Undefined variable 'a'"},
        {"while false:\n    let w = 1\nprint(w)\n", "3:7-3:7: Undefined variable 'w'"},
    });
}

TEST(CheckProgram, Loops) {
    test::expect_outcomes({
        {"for c in \"abc\":\n    let s: String = c\n", "ok"},
        {"for x in [1, 2]:\n    let i: Int = x\n", "ok"},
        {"for x in []:\n    let i: Int = x\n    let s: String = x\n", "ok"},
        {"for x in map_get({}, 1):\n    print(x)\n", "ok"},
        {"for k in {\"a\": 1}:\n    print(k)\n",
         "1:10-1:17: 'for' loop iterable must be List or String, found Map[String, Int]"},
        {"for k in (1, 2):\n    print(k)\n",
         "1:10-1:15: 'for' loop iterable must be List or String, found (Int, Int)"},
        {"for k in 5:\n    print(k)\n", "1:10-1:10: 'for' loop iterable must be List or String, found Int"},
        {"for x in [1]:\n    print(x)\nprint(x)\n", "3:7-3:7: Undefined variable 'x'"},
        {"break\n", "1:1-1:5: 'break' outside of loop"},
        {"continue\n", "1:1-1:8: 'continue' outside of loop"},
        {"fn f():\n    break\n", "2:5-2:9: 'break' outside of loop"},
        {"while true:\n    try:\n        break\n    catch e:\n        continue\n", "ok"},
        {"for x in [1]:\n    if x > 0:\n        continue\n    break\n", "ok"},
        // Leaving a loop ends its allowance.
        {"while true:\n    break\nbreak\n", "3:1-3:5: 'break' outside of loop"},
        {"fn f():\n    while true:\n        break\nfn g():\n    continue\n",
         "5:5-5:12: 'continue' outside of loop"},
    });
}

TEST(CheckProgram, Returns) {
    test::expect_outcomes({
        {"return 0\n", "ok"},
        {"return\n", "ok"},
        {"return \"done\"\n", "1:1-1:13: Top-level return must be Int or Unit, found String"},
        {"return map_get({}, 1)\n", "1:1-1:21: Top-level return must be Int or Unit, found Any"},
        {std::string(kPoint).append("fn f() -> Point:\n    return null\n"),
         "5:5-5:15: Return type mismatch: function expects Point, found null"},
        {"fn f():\n    return 1\n", "2:5-2:12: Return type mismatch: function expects Unit, found Int"},
        {"fn f() -> Int:\n    return map_get({}, 1)\n",
         "2:5-2:25: Return type mismatch: function expects Int, found Any"},
        {"fn f() -> Int:\n    return\n", "2:5-2:10: Return type mismatch: function expects Int, found Unit"},
        {"fn f() -> List[Int]:\n    return []\n",
         "2:5-2:13: Return type mismatch: function expects List[Int], found List[Any]"},
        {"fn f(n: Int) -> Int:\n    if n > 0:\n        return n\n    return 0\n", "ok"},
        // No check that every path returns.
        {"fn f() -> Int:\n    print(1)\n", "ok"},
        // The function's return type ends with its body.
        {"fn f() -> String:\n    return \"s\"\nreturn 1\n", "ok"},
    });
}

TEST(CheckProgram, TryAndThrow) {
    test::expect_outcomes({
        {"try:\n    throw \"bad\"\ncatch e:\n    let m: String = e\n", "ok"},
        {"try:\n    throw 42\ncatch:\n    print(1)\n", "ok"},
        {"try:\n    print(1)\ncatch e:\n    print(e)\nprint(e)\n", "5:7-5:7: Undefined variable 'e'"},
        {"try:\n    print(e)\ncatch e:\n    print(e)\n", "2:11-2:11: Undefined variable 'e'"},
        {"try:\n    let t = 1\ncatch e:\n    print(t)\n", "4:11-4:11: Undefined variable 't'"},
        {"throw nope\n", "1:7-1:10: Undefined variable 'nope'"},
    });
}

TEST(CheckProgram, StopsAtTheFirstError) {
    test::expect_outcomes({
        {"let a = x\nlet b = y\n", "1:9-1:9: Undefined variable 'x'"},
        // Pass order: structs, then signatures, then bodies and statements.
        {"let a = x\nfn f(p: List) -> Int:\n    return 1\n",
         "2:9-2:12: Type 'List' expects 1 generic type argument, found 0"},
        {"fn f(p: List) -> Int:\n    return 1\nstruct S:\n    a: Map\n",
         "4:8-4:10: Type 'Map' expects 2 generic type arguments, found 0"},
    });
}

}  // namespace
}  // namespace orlith
