// Statements, expressions and calls: results, messages and their positions.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "runtime/char_cursor.h"
#include "support.h"

namespace orlith::test {
namespace {

// A table row for check: a label shown on failure, the program, and the exact text run_text must
// give.
struct Case {
    const char* name;
    const char* source;
    const char* expected;  // output lines joined by "\n", then "error: " and the error
};

// Each mismatch is reported under the case's name. Being an EXPECT, it does not stop the remaining
// rows.
void check(const std::vector<Case>& cases) {
    for (const Case& c : cases) EXPECT_EQ(run_text(c.source), c.expected) << c.name;
}

// Assignment needs an earlier let. A let in a block shadows only inside it, while plain
// assignment, including from a function, writes the outer binding. A name read before a function's
// own let resolves to the global. Positions are line and column: 3:7 points at c in print(c), six
// characters into the line.
TEST(Statements, BindingsAssignmentsAndScopes) {
    // For variables vanish after the loop, and a repeated parameter takes the later argument.
    // Structs are shared, so q.x = 5 shows through p. Index assignment checks bounds both ways,
    // while a map appends new keys in insertion order.
    check({
        {"undeclared assignment", "x = 1\n",
         "error: Runtime error at 1:1: Cannot assign to undeclared variable 'x'; use 'let x = ...' to declare it"},
        {"function assigns a global", "let g = 1\nfn f():\n    g = 2\nf()\nprint(g)\n", "2"},
        {"let in a block hides", "let x = 1\nif true:\n    let x = 2\n    print(x)\nprint(x)\n", "2\n1"},
        {"assignment in a block changes the outer", "let x = 1\nif true:\n    x = 2\nprint(x)\n", "2"},
        {"use before a local let sees the global",
         "let x = \"g\"\nfn f():\n    print(x)\n    let x = \"l\"\n    print(x)\nf()\n", "g\nl"},
        {"loop body scope is fresh", "let i = 0\nwhile i < 2:\n    let y = i\n    i = i + 1\nprint(i)\n", "2"},
        {"for variable is gone after the loop", "for c in [1]:\n    print(c)\nprint(c)\n",
         "1\nerror: Runtime error at 3:7: Undefined variable 'c'"},
        {"repeated parameter names take the later value", "fn f(a: Int, a: Int):\n    print(a)\nf(1, 2)\n", "2"},
        {"member assignment", "struct P:\n    x: Int\nlet p = P(1)\nlet q = p\nq.x = 5\nprint(p.x)\n", "5"},
        {"member assignment to a missing field", "struct P:\n    x: Int\nlet p = P(1)\np.y = 5\n",
         "error: Runtime error at 4:1: Struct 'P' has no field 'y'"},
        {"member assignment on a non-struct", "let n = 1\nn.y = 5\n",
         "error: Runtime error at 2:1: Cannot assign field 'y' on non-struct value of type Int"},
        {"index assignment past the end", "let a = [1, 2]\na[2] = 3\n",
         "error: Runtime error at 2:1: Index 2 out of bounds for array of length 2"},
        {"index assignment below zero", "let a = [1, 2]\na[-1] = 3\n",
         "error: Runtime error at 2:1: Index -1 out of bounds for array of length 2"},
        {"map index assignment replaces and appends",
         "let m = {}\nm[\"k\"] = 1\nm[\"k\"] = 2\nm[1] = \"x\"\nprint(m)\n", "{k: 2, 1: x}"},
        {"index assignment into a string", "let s = \"ab\"\ns[0] = \"c\"\n",
         "error: Runtime error at 2:1: Cannot index-assign into 'String' with index 'Int'"},
    });
}

// `s = s + e1 + ... + ek` on a local: texts are joined and s grows once;
// anything else runs each `+` in turn, failing where the program says.
TEST(Statements, AppendChainToALocal) {
    // loud prints its argument before returning it, so the output shows whether and when an
    // operand ran.
    const std::string loud = "fn loud(t: String) -> String:\n    print(t)\n    return t\n";
    // stop throws, to show that a chain abandoned midway leaves s as it was.
    const std::string stop = "fn stop() -> String:\n    throw \"stop\"\n";
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"fn f():\n    let s = \"a\"\n    s = s + \"b\" + loud(\"c\") + \"d\"\n    print(s)\n", "c\nabcd"},
        {"fn f():\n    let s = \"a\"\n    let t = s\n    s = s + \"b\" + \"c\"\n    print(s, t)\n", "abc a"},
        {"fn f():\n    let s = \"x\"\n    s = s + \"-\" + s\n    s = s + \"-\" + s\n    print(s)\n", "x-x-x-x"},
        {"fn f():\n    let n = 1\n    n = n + 2 + 3\n    print(n)\n", "6"},
        {"fn f():\n    let s = \"a\"\n    try:\n        s = s + \"b\" + stop() + \"c\"\n    catch e:\n"
         "        print(e)\n    print(s)\n",
         "stop\na"},
        {"fn f():\n    let s = \"a\"\n    s = s + 1 + loud(\"no\")\n",
         "error: Runtime error at 8:9: Unsupported binary operator 'Add' between 'String' and 'Int'"},
        {"fn f():\n    let s = \"a\"\n    s = s + \"b\" + 2 + loud(\"no\")\n",
         "error: Runtime error at 8:9: Unsupported binary operator 'Add' between 'String' and 'Int'"},
        {"fn f():\n    let n = 1\n    n = n + \"a\" + loud(\"no\")\n",
         "error: Runtime error at 8:9: Unsupported binary operator 'Add' between 'Int' and 'String'"},
    };
    // Growing s in place must not show through copies: t keeps a. An operand that names s reads
    // the text from before the statement, giving x-x and then x-x-x-x.
    for (const auto& [body, expected] : cases) {
        EXPECT_EQ(run_text(loud + stop + body + "f()\n"), expected) << body;
    }
}

// The same on a global, which an operand may itself assign: the text read
// first is what the operands are added to.
TEST(Statements, AppendChainToAGlobal) {
    const std::string prelude =
        "fn loud(t: String) -> String:\n    print(t)\n    return t\n"
        "fn stop() -> String:\n    throw \"stop\"\n"
        "let s = \"a\"\n"
        "fn reset() -> String:\n    s = \"z\"\n    return \"!\"\n";
    // reset assigns the global in mid-chain. s = s + reset() gives a! because s was read before
    // reset ran. The next chain starts from that stored a!, giving a!b!c rather than starting from
    // z.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"s = s + \"b\" + loud(\"c\") + \"d\"\nprint(s)\n", "c\nabcd"},
        {"let t = s\ns = s + \"b\"\ns = s + \"c\" + \"d\"\nprint(s, t)\n", "abcd a"},
        {"fn f():\n    let t = s\n    s = s + \"b\" + \"c\"\n    print(t)\nf()\nprint(s)\n", "a\nabc"},
        {"s = s + \"-\" + s\ns = s + s\nprint(s)\n", "a-aa-a"},
        {"s = s + reset()\nprint(s)\ns = s + \"b\" + reset() + \"c\"\nprint(s)\n", "a!\na!b!c"},
        {"try:\n    s = s + \"b\" + stop() + \"c\"\ncatch e:\n    print(e)\nprint(s)\n", "stop\na"},
        {"let n = 1\nn = n + 2\nn = n + 3 + 4\nprint(n)\n", "10"},
        {"s = s + 1 + loud(\"no\")\n",
         "error: Runtime error at 10:5: Unsupported binary operator 'Add' between 'String' and 'Int'"},
        {"let n = 1\nn = n + \"a\"\n",
         "error: Runtime error at 11:5: Unsupported binary operator 'Add' between 'Int' and 'String'"},
    };
    for (const auto& [body, expected] : cases) EXPECT_EQ(run_text(prelude + body), expected) << body;
}

// Conditions must be Bool, with no truthiness for Int, Null or String. A failure reports the
// condition's column, e.g. 1:4 for the 1 after 'if ' and 3:6 after 'elif '. The while case fails
// on its third check, after two rounds ran.
TEST(Statements, ConditionsLoopsAndSignals) {
    // A for over an Array visits only the elements present when it started. A break in a function
    // called from a loop ends only that function, which then gives (). A caught failure inside
    // while leaves the loop depth back at zero, so a later top-level break still fails. A
    // top-level return stops the run quietly.
    check({
        {"if condition must be Bool", "if 1:\n    print(1)\n",
         "error: Runtime error at 1:4: Condition for 'if' must be Bool, found 'Int'"},
        {"elif condition must be Bool", "if false:\n    print(1)\nelif null:\n    print(2)\n",
         "error: Runtime error at 3:6: Condition for 'elif' must be Bool, found 'Null'"},
        {"while fails on the third check",
         "let i = 0\nfn cond() -> Any:\n    if i < 2:\n        return true\n    return \"no\"\nwhile cond():\n    "
         "print(i)\n    i = i + 1\n",
         "0\n1\nerror: Runtime error at 6:7: Condition for 'while' must be Bool, found 'String'"},
        {"for over characters", "for c in \"h\xc3\xa9llo\":\n    print(c)\n", "h\n\xc3\xa9\nl\nl\no"},
        {"for over an Int", "for c in 5:\n    print(c)\n",
         "error: Runtime error at 1:10: 'for' loop expects Array or String, found 'Int'"},
        {"for over a Map", "for c in {1: 2}:\n    print(c)\n",
         "error: Runtime error at 1:10: 'for' loop expects Array or String, found 'Map'"},
        {"for visits a snapshot", "let a = [1, 2]\nfor x in a:\n    push(a, x)\nprint(a)\n", "[1, 2, 1, 2]"},
        {"break at top level", "break\n", "error: Runtime error at 1:1: 'break' outside of loop"},
        {"continue in a function outside loops", "fn f():\n    continue\nf()\n",
         "error: Runtime error at 2:5: 'continue' outside of loop"},
        {"break in a function called from a loop ends the function",
         "fn f() -> Int:\n    break\n    return 1\nfor i in [1, 2]:\n    print(f())\n", "()\n()"},
        {"loop depth restored after a failure",
         "try:\n    while true:\n        throw \"x\"\ncatch:\n    print(\"caught\")\nbreak\n",
         "caught\nerror: Runtime error at 6:1: 'break' outside of loop"},
        {"top-level return ends the run", "print(1)\nreturn 7\nprint(2)\n", "1"},
    });
}

// `for v in range(...)` counts without a list while `range` is the
// built-in; `for ch in text` walks the text a character at a time.
TEST(Statements, CountingLoopsAndTextWalks) {
    // INT64_MAX as text. The minimum is written -max - 1, since 9223372036854775808 exceeds the
    // largest Int.
    const std::string max = "9223372036854775807";
    // loud shows that range's three arguments run once, left to right, before the first round.
    const std::string loud = "fn loud(v: Int) -> Int:\n    print(v)\n    return v\n";
    // Values step until the next would reach or pass the end: range(1, 7, 3) gives 1 and 4. At the
    // limits no value past them is produced. range(max, min, -max) gives max, 0 and -max, then
    // stops because -max - max would overflow. range(min, max, max) gives min, -1 and max - 1.
    const std::vector<std::pair<std::string, std::string>> cases = {
        // Arguments once, left to right, before the first round.
        {loud + "for i in range(loud(1), loud(7), loud(3)):\n    print(\"i\", i)\n", "1\n7\n3\ni 1\ni 4"},
        {"for i in range(3):\n    print(i)\n", "0\n1\n2"},
        {"for i in range(2, 4):\n    print(i)\n", "2\n3"},
        {"for i in range(5, 0, -2):\n    print(i)\n", "5\n3\n1"},
        {"for i in range(3, 3):\n    print(i)\nfor i in range(4, 1):\n    print(i)\nprint(\"none\")\n", "none"},
        // The Int limits: no overflow, the last value that does not pass the end.
        {"for i in range(" + max + " - 2, " + max + "):\n    print(i)\n",
         "9223372036854775805\n9223372036854775806"},
        {"let low = -" + max + " - 1\nfor i in range(low, low + 2):\n    print(i)\n",
         "-9223372036854775808\n-9223372036854775807"},
        {"for i in range(" + max + ", -" + max + " - 1, -" + max + "):\n    print(i)\n",
         "9223372036854775807\n0\n-9223372036854775807"},
        {"for i in range(-" + max + " - 1, " + max + ", " + max + "):\n    print(i)\n",
         "-9223372036854775808\n-1\n9223372036854775806"},
        // Too large for a list, it still runs as a loop.
        {"for i in range(" + max + "):\n    if i == 2:\n        break\n    print(i)\n", "0\n1"},
        {"for i in range(1, 5, 0):\n    print(i)\n", "error: Runtime error at 1:10: 'range' step cannot be zero"},
        {"try:\n    for i in range(0, 1, 0):\n        print(i)\ncatch e:\n    print(e)\nbreak\n",
         "'range' step cannot be zero\nerror: Runtime error at 6:1: 'break' outside of loop"},
        {"for i in range(\"a\"):\n    print(i)\n",
         "error: Runtime error at 1:10: 'range' expects Int, got 'String'"},
        // A store into the variable lasts its round; the variable is gone after.
        {"for i in range(3):\n    print(i)\n    i = i * 10\n    print(i)\nprint(i)\n",
         "0\n0\n1\n10\n2\n20\nerror: Runtime error at 5:7: Undefined variable 'i'"},
        {"for i in range(6):\n    try:\n        if i == 1:\n            continue\n        if i == 4:\n            break\n"
         "        if i == 3:\n            throw \"three\"\n        print(i)\n    catch e:\n        print(e)\nprint(\"after\")\n",
         "0\n2\nthree\nafter"},
        {"for i in range(3):\n    for j in range(i):\n        if j == 1:\n            continue\n        print(i, j)\n",
         "1 0\n2 0"},
        {"fn first(limit: Int) -> Int:\n    for i in range(limit):\n        if i * i > 10:\n            return i\n"
         "    return -1\nprint(first(100), first(2))\n",
         "4 -1"},
        // The program's own `range` is called as written.
        {"fn range(n: Int) -> Any:\n    return [n, n]\nfor i in range(3):\n    print(i)\n", "3\n3"},
        // As a value it is still a list.
        {"let r = range(3)\npush(r, 9)\nprint(r, range(2, 0, -1))\nfor x in [range(2)]:\n    print(x)\n",
         "[0, 1, 2, 9] [2, 1]\n[0, 1]"},
        // A text walk: whole characters, the text as it was when the loop began.
        {"for c in \"a\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80\x62\":\n    print(c, len(c))\n",
         "a 1\n\xc3\xa9 2\n\xe2\x82\xac 3\n\xf0\x9f\x98\x80 4\nb 1"},
        {"let s = \"ab\"\nfor c in s:\n    s = s + c\nprint(s)\n", "abab"},
        {"for c in \"aaa\":\n    c = c + \"x\"\n    print(c)\nlet t = \"a\"\nt = t + \"y\"\nprint(t, \"aa\"[0])\n",
         "ax\nax\nax\nay a"},
        {"for c in \"\":\n    print(c)\nprint(\"empty\")\n", "empty"},
    };
    // Each source runs on its own against its expected text, and the source itself labels a
    // failure.
    for (const auto& [source, expected] : cases) EXPECT_EQ(run_text(source), expected) << source;
}

// A thrown value shows as its text, and a return inside try leaves the function. A handler still
// sees its own function's locals after a failure several calls deep. A throw inside the handler
// escapes with the handler's position, 4:5.
TEST(Statements, TryAndThrow) {
    check({
        {"thrown text", "try:\n    throw \"bad\"\ncatch e:\n    print(e)\n", "bad"},
        {"division caught", "try:\n    print(1 / 0)\ncatch e:\n    print(e)\n", "Integer division by zero"},
        {"no catch variable", "try:\n    throw 1\ncatch:\n    print(\"h\")\n", "h"},
        {"thrown values show their text", "try:\n    throw [1, 2]\ncatch e:\n    print(e)\ntry:\n    throw null\ncatch e:\n    print(e)\n",
         "[1, 2]\nnull"},
        {"return inside try returns", "fn f() -> Int:\n    try:\n        return 1\n    catch:\n        return 2\n    return 3\nprint(f())\n", "1"},
        {"handler sees the function's locals after a deep failure",
         "fn c():\n    throw \"deep\"\nfn b():\n    c()\nfn a():\n    let local = \"mine\"\n    try:\n        b()\n    catch e:\n"
         "        print(local, e)\n    print(local)\na()\n",
         "mine deep\nmine"},
        {"error in the handler escapes", "try:\n    throw \"a\"\ncatch:\n    throw \"b\"\n", "error: Runtime error at 4:5: b"},
        {"uncaught throw", "throw 42\n", "error: Runtime error at 1:1: 42"},
    });
}

// Int arithmetic wraps, so MAX + 1 gives MIN. Division truncates toward zero and % takes the
// dividend's sign: -7 / 2 is -3, -7 % 2 is -1 and 7 % -2 is 1. MIN / -1 and -MIN stay MIN, and MIN
// % -1 is 0 instead of failing.
TEST(Expressions, OperatorsAndTheirFailures) {
    // Int and Float never mix, not even in ==. Arrays have no == and Strings have no ordering,
    // while tuples and maps compare by content and anything compares with null. 'and' and 'or'
    // skip the right side, even an undefined name. A bad left operand reports at 1:7, a bad right
    // one at its own column, 1:16.
    check({
        {"int arithmetic", "print(7 / 2, -7 / 2, -7 % 2, 7 % -2, 9223372036854775807 + 1)\n",
         "3 -3 -1 1 -9223372036854775808"},
        {"smallest Int divided by -1", "let m = -9223372036854775807 - 1\nprint(m / -1, m % -1, -m)\n",
         "-9223372036854775808 0 -9223372036854775808"},
        {"division by zero", "print(1 / 0)\n", "error: Runtime error at 1:7: Integer division by zero"},
        {"modulo by zero", "print(1 % 0)\n", "error: Runtime error at 1:7: Modulo by zero"},
        {"floats", "print(1.0 / 0.0, 3.0, -0.0, 0.1 + 0.2, 2.5)\n", "inf 3 -0 0.30000000000000004 2.5"},
        {"float modulo", "print(5.5 % 2.0)\n",
         "error: Runtime error at 1:7: Unsupported binary operator 'Mod' between 'Float' and 'Float'"},
        {"no promotion", "print(1 + 1.0)\n",
         "error: Runtime error at 1:7: Unsupported binary operator 'Add' between 'Int' and 'Float'"},
        {"no promotion in Eq", "print(1 == 1.0)\n",
         "error: Runtime error at 1:7: Unsupported binary operator 'Eq' between 'Int' and 'Float'"},
        {"string ordering", "print(\"a\" < \"b\")\n",
         "error: Runtime error at 1:7: Unsupported binary operator 'Lt' between 'String' and 'String'"},
        {"string plus int", "print(\"n=\" + 5)\n",
         "error: Runtime error at 1:7: Unsupported binary operator 'Add' between 'String' and 'Int'"},
        {"arrays have no ==", "print([1] == [1])\n",
         "error: Runtime error at 1:7: Unsupported binary operator 'Eq' between 'Array' and 'Array'"},
        {"structural == of tuples and maps", "print(([1],) == ([1],), {1: [2]} == {1: [2]})\n", "true true"},
        {"null comparisons", "struct P:\n    x: Int\nlet p = P(1)\nprint(p == null, p != null, null == null)\n",
         "false true true"},
        {"values against null", "print(0 == null, false != null, null == \"\", [1] == null)\n", "false true false false"},
        {"and short-circuits", "print(false and (1 / 0 == 1), true or x)\n", "false true"},
        {"and needs Bool on the left", "print(1 and true)\n",
         "error: Runtime error at 1:7: Left operand of 'and' must be Bool, found 'Int'"},
        {"or needs Bool on the left", "print(null or true)\n",
         "error: Runtime error at 1:7: Left operand of 'or' must be Bool, found 'Null'"},
        {"and needs Bool on the right", "print(true and \"x\")\n",
         "error: Runtime error at 1:16: Right operand of 'and' must be Bool, found 'String'"},
        {"or needs Bool on the right", "print(false or 3)\n",
         "error: Runtime error at 1:16: Right operand of 'or' must be Bool, found 'Int'"},
        {"not needs Bool", "print(not 1)\n", "error: Runtime error at 1:7: Unary 'not' cannot be applied to type 'Int'"},
        {"minus needs a number", "print(-\"a\")\n", "error: Runtime error at 1:7: Unary '-' cannot be applied to type 'String'"},
        {"undefined variable", "print(nope)\n", "error: Runtime error at 1:7: Undefined variable 'nope'"},
        {"map literal keeps one pair per key", "let m = {\"a\": 1, \"b\": 2, \"a\": 3}\nprint(m, m.len())\n",
         "{a: 3, b: 2} 2"},
    });
}

// len and length count bytes, giving 6 for the five characters h, é, l, l, o. Indexing counts
// characters, so s[4] is o, and s[5] fails against length 6.
TEST(Expressions, MembersMethodsAndIndexing) {
    // A member call resolves first to a function named Type_method taking the struct, or to a
    // plain function of the member's name taking it, and only then to a field of that name. A
    // field holding a function is called without the struct. Functions whose first parameter is
    // another type are passed over. Unused method arguments are not evaluated, and the object of
    // the call is evaluated once.
    check({
        {"string methods", "let s = \"h\xc3\xa9llo\"\nprint(s.len(), s.length, s[1], s[4])\n", "6 6 \xc3\xa9 o"},
        {"string index past the characters", "print(\"h\xc3\xa9llo\"[5])\n",
         "error: Runtime error at 1:7: String index 5 out of bounds for string of length 6"},
        {"negative string index", "print(\"abc\"[-1])\n",
         "error: Runtime error at 1:7: String index -1 out of bounds for string of length 3"},
        {"split", "print(\"a,b,,c\".split(\",\"), \"a b\".split(), \"a-b\".split(7))\n", "[a, b, , c] [a, b] [a-b]"},
        {"substring", "let s = \"hello\"\nprint(s.substring(1, 3), s.substring(3, 1), s.substring(-5), s.substring(2, 100))\n",
         "el  hello llo"},
        {"index_of and contains", "print(\"abc\".index_of(\"z\"), \"abc\".contains(\"\"), \"Stra\xc3\x9f" "e\".to_upper())\n",
         "-1 true STRASSE"},
        {"replace with an empty from", "print(\"ab\".replace(\"\", \"-\"))\n", "-a-b-"},
        {"unused method arguments are not evaluated", "print(\"abc\".len(nope))\n", "3"},
        {"map methods", "let m = {\"a\": 1, \"b\": 2}\nprint(m.get(\"zz\"), m.remove(\"a\"), m.len(), m.has(\"b\"), m.keys(), m.values())\n",
         "null 1 1 true [b] [2]"},
        {"missing map key", "let m = {\"a\": 1}\nprint(m[\"zz\"])\n", "error: Runtime error at 2:7: Key 'zz' not found in map"},
        {"array bounds", "print([10, 20][2])\n", "error: Runtime error at 1:7: Index 2 out of bounds for array of length 2"},
        {"indexing an Int", "print(5[0])\n", "error: Runtime error at 1:7: Cannot index into 'Int' with index 'Int'"},
        {"indexing an array with text", "print([1][\"0\"])\n",
         "error: Runtime error at 1:7: Cannot index into 'Array' with index 'String'"},
        {"tuple members", "let t = (1, \"two\")\nprint(t.1, t[0])\nprint(t.2)\n",
         "two 1\nerror: Runtime error at 3:7: Tuple index 2 out of bounds for tuple of length 2"},
        {"named tuple member", "let t = (1, 2)\nprint(t.x)\n", "error: Runtime error at 2:7: Cannot access named member 'x' on Tuple"},
        {"array length and no push method", "print([1, 2, 3].length)\n[1].push(2)\n",
         "3\nerror: Runtime error at 2:1: Cannot access field 'push' on Array"},
        {"field of a String", "print(\"ab\".x)\n", "error: Runtime error at 1:7: Cannot access field 'x' on String"},
        {"field of a Map", "let m = {1: 2}\nprint(m.size, m.x)\n", "error: Runtime error at 2:15: Cannot access field 'x' on Map"},
        {"field of an Array", "print([1].x)\n", "error: Runtime error at 1:7: Cannot access field 'x' on Array"},
        {"member of an Int", "let n = 5\nprint(n.len())\n",
         "error: Runtime error at 2:7: Cannot access field 'len' on non-struct/non-tuple value of type Int"},
        {"struct method rules",
         "struct Point:\n    x: Int\n    y: Int\nfn Point_area(p: Point) -> Int:\n    return p.x * p.y\nlet p = Point(2, 3)\n"
         "print(p.area())\np.show()\nprint(p.area)\nprint(p.nothing)\n",
         "6\nPoint(x: 2, y: 3)\n<function Point_area>\nerror: Runtime error at 10:7: Struct 'Point' has no field or method 'nothing'"},
        {"a field holding a function is called without the struct",
         "struct Box:\n    cb: Any\nfn twice(n: Int) -> Int:\n    return n * 2\nprint(Box(twice).cb(4))\n", "8"},
        {"a method taking the struct comes before a field of its name",
         "struct Box:\n    size: Int\n    cb: Any\nfn Box_size(b: Box) -> Int:\n    return 3\nfn cb(b: Box) -> Int:\n    return 4\n"
         "let b = Box(0, 1)\nprint(b.size(), b.size, b.cb(), b.cb)\n",
         "3 0 4 1"},
        {"a function of the method's name taking another type leaves the field",
         "struct Box:\n    cb: Any\nfn twice(n: Int) -> Int:\n    return n * 2\nfn Box_cb(n: Int) -> Int:\n    return 0\n"
         "fn cb(n: Int) -> Int:\n    return 0\nprint(Box(twice).cb(4))\n",
         "8"},
        {"the object of a method call is evaluated once",
         "struct Box:\n    cb: Any\nfn twice(n: Int) -> Int:\n    return n * 2\nfn make() -> Box:\n    print(\"made\")\n    return "
         "Box(twice)\nprint(make().cb(1))\n",
         "made\n2"},
    });
}

// Indexing a text scans it from where the last index left off, so a scan in
// either direction walks each character about once (decoding from the start
// on each index would walk n * n / 2 for each direction).
TEST(Expressions, StringScansWalkEachCharacterOnce) {
    // 2000 two-byte characters are appended. Then s[k] is read for k rising from 0 and falling
    // back to 0: 4000 lookups, all expected to match.
    const std::string source =
        "let s = \"\"\nlet i = 0\nwhile i < 2000:\n    s = s + \"\xc3\xa9\"\n    i = i + 1\n"
        "let hits = 0\nlet k = 0\nwhile k < 2000:\n    if s[k] == \"\xc3\xa9\":\n        hits = hits + 1\n    k = k + 1\n"
        "while k > 0:\n    k = k - 1\n    if s[k] == \"\xc3\xa9\":\n        hits = hits + 1\n"
        "print(hits)\n";
    // Counting is switched on only around this run, so other string work is not counted, and off
    // again after the total is read.
    runtime::count_walked_characters(true);
    EXPECT_EQ(run_text(source), "4000");
    const std::uint64_t walked = runtime::walked_characters();
    runtime::count_walked_characters(false);
    // One pass each way is about 2000 steps, so 6000 leaves slack. Decoding from the start each
    // time would walk about 2000 * 2000 / 2 = 2000000 per direction. The lower bound shows the
    // counter was actually fed.
    EXPECT_LE(walked, 3 * 2000);
    EXPECT_GE(walked, 2000);
}

// Arity is checked at the call, 3:1, and a body without a return gives (). A body sees globals
// bound before it is called, even if defined after it, but never its caller's locals. A top-level
// statement cannot call a function defined further down. Unknown externs give 0, print is the show
// built-in, and a program's own len replaces the built-in.
TEST(Calls, FunctionsConstructorsAndBuiltins) {
    check({
        {"too few arguments", "fn f(a: Int, b: Int):\n    print(a)\nf(1)\n",
         "error: Runtime error at 3:1: Function 'f' expects 2 arguments, but 1 were provided"},
        {"too many arguments", "fn f(a: Int, b: Int):\n    print(a)\nf(1, 2, 3)\n",
         "error: Runtime error at 3:1: Function 'f' expects 2 arguments, but 3 were provided"},
        {"no return gives Unit", "fn f():\n    let x = 1\nprint(f())\n", "()"},
        {"a body sees globals defined later", "fn f():\n    print(later)\nlet later = 5\nf()\n", "5"},
        {"a body does not see its caller's locals", "fn f():\n    print(mine)\nfn g():\n    let mine = 1\n    f()\ng()\n",
         "error: Runtime error at 2:11: Undefined variable 'mine'"},
        {"constructor", "struct P:\n    x: Int\n    y: Int\nprint(P(1, 2))\nP(1)\n",
         "P(x: 1, y: 2)\nerror: Runtime error at 5:1: Struct 'P' constructor expects 2 arguments, but 1 were provided"},
        {"calling an Int", "let n = 5\nn()\n", "error: Runtime error at 2:1: Cannot call non-function of type 'Int'"},
        {"calling an Array", "let a = [1]\na()\n", "error: Runtime error at 2:1: Cannot call non-function of type 'Array'"},
        {"unknown extern gives 0", "extern fn foo() -> Int\nextern fn sleep(ms: Int) -> Int\nprint(foo(), sleep(100000))\n",
         "0 0"},
        {"print is show", "let p = print\nprint(p, show)\np(1, \"a\", true)\n", "<builtin show> <builtin show>\n1 a true"},
        {"a top-level statement cannot use a later function", "f()\nfn f():\n    print(1)\n",
         "error: Runtime error at 1:1: Undefined variable 'f'"},
        {"a program may replace a built-in", "fn len(x: Int) -> Int:\n    return 99\nprint(len(1))\n", "99"},
        {"graphical built-ins work without a window", "gui_clear(0)\nprint(gui_window_should_close())\n", "true"},
    });
}

// An Int returned by main becomes the exit code, and any other return gives 0. A top-level return
// ends the run before main is called, and its value becomes the code. Errors raised when main is
// called carry no position.
TEST(Program, ExitCodes) {
    EXPECT_EQ(run("fn main() -> Int:\n    return 3\n").code, 3);
    EXPECT_EQ(run("fn main() -> Int:\n    return -1\n").code, -1);
    EXPECT_EQ(run("fn main() -> String:\n    return \"x\"\n").code, 0);
    EXPECT_EQ(run("print(1)\n").code, 0);
    EXPECT_EQ(run("return 7\nfn main() -> Int:\n    return 1\n").code, 7);
    EXPECT_EQ(run("let main = 5\n").error, "Runtime error: Cannot call non-function of type 'Int'");
    EXPECT_EQ(run("fn main(a: Int) -> Int:\n    return a\n").error,
              "Runtime error: Function 'main' expects 1 arguments, but 0 were provided");
}

// Drives the interpreter one piece at a time, as a line-by-line session would.
TEST(Program, TheReplInterface) {
    Interpreter in;
    // The exact number of bindings present before any program runs, so any change to the
    // predefined set shows up here.
    EXPECT_EQ(in.globals().all_bindings().size(), 196u);
    auto sink = std::make_shared<std::vector<std::string>>();
    // Set before any statement runs, so every print lands in the vector.
    in.with_output_sink(sink);
    Program p = parse("let x = 40\nfn add(a: Int) -> Int:\n    return a + x\n");
    // eval_stmt runs the let, binding x as a global. define_item then registers add without
    // running anything, and add(2) reads x to give 42.
    ASSERT_TRUE(in.eval_stmt(std::get<Stmt>(p.items[0].node)));
    in.define_item(p.items[1]);
    Program e = parse("add(2)\n");
    // call refers into e, which must outlive every use below, including the second evaluation
    // after the failure.
    const Expr& call = std::get<Stmt>(e.items[0].node).as<ExprStmt>()->expr;
    auto value = in.eval_expr(call);
    ASSERT_TRUE(value);
    EXPECT_EQ(value.value().display(), "42");
    EXPECT_EQ(in.globals().get("x")->display(), "40");
    Program r = parse("return 5\n");
    // A top-level return comes back as a Return flow carrying 5 instead of ending anything.
    auto flow = in.eval_stmt(std::get<Stmt>(r.items[0].node));
    ASSERT_TRUE(flow);
    EXPECT_EQ(flow.value().kind, ControlFlow::Return);
    EXPECT_EQ(flow.value().value.display(), "5");
    // A failed input leaves the interpreter usable.
    Program bad = parse("print(1 / 0)\n");
    // A failing statement returns an error, and the same interpreter then evaluates add(2) again
    // successfully.
    EXPECT_FALSE(in.eval_stmt(std::get<Stmt>(bad.items[0].node)));
    EXPECT_TRUE(in.eval_expr(call));
    // Calling a function that does not exist fails with a message that has no position, unlike
    // failures at a statement.
    auto missing = in.call_named_function("worker", {});
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error().to_string(), "Runtime error: Function 'worker' not found in global scope");
}

// A failure inside a function or top-level statement an include brought in
// names that file; one in the given file, or at a call made from it, does not.
TEST(Calls, FailuresNameTheIncludedFileTheyLieIn) {
    // origin is empty for the given file, a path for an included file, and a std: name for a
    // standard module. It decides the prefix of an error.
    struct Part {
        const char* origin;
        const char* source;
    };
    struct OriginCase {
        const char* name;
        std::vector<Part> parts;
        const char* expected;
    };
    // get fails at 3:12, a[i] in its third line, when i is outside 0 and 1.
    const Part inc = {"/p/inc.ol", "fn get(i: Int) -> Int:\n    let a = [1, 2]\n    return a[i]\n"};
    // The file is named only when the failing statement lies in it. It is not named for a failure
    // in the given file reached from an included function, nor for an arity error at a call
    // written in the given file. After a caught failure, a later uncaught one in the included file
    // names it again.
    const std::vector<OriginCase> cases = {
        {"in an included function", {inc, {"", "print(get(1))\nprint(get(5))\n"}},
         "2\nerror: In '/p/inc.ol': Runtime error at 3:12: Index 5 out of bounds for array of length 2"},
        {"in an included top-level statement", {{"/p/inc.ol", "print(1)\nprint(1 / 0)\n"}},
         "1\nerror: In '/p/inc.ol': Runtime error at 2:7: Integer division by zero"},
        {"in a module, called from main", {{"std:x", inc.source}, {"", "fn main() -> Int:\n    return get(7)\n"}},
         "error: In standard module 'std:x': Runtime error at 3:12: Index 7 out of bounds for array of length 2"},
        {"in the given file, called from an included function",
         {{"/p/inc.ol", "fn twice(f: Int) -> Int:\n    return boom(f) * 2\n"},
          {"", "fn boom(n: Int) -> Int:\n    return n / 0\nprint(twice(1))\n"}},
         "error: Runtime error at 2:12: Integer division by zero"},
        {"at the call of an included function", {inc, {"", "print(get(1, 2))\n"}},
         "error: Runtime error at 1:7: Function 'get' expects 1 arguments, but 2 were provided"},
        {"caught in the given file", {inc, {"", "try:\n    get(9)\ncatch e:\n    print(e)\nprint(get(5))\n"}},
         "Index 9 out of bounds for array of length 2\n"
         "error: In '/p/inc.ol': Runtime error at 3:12: Index 5 out of bounds for array of length 2"},
    };
    // Each part is parsed alone, its items are tagged with the part's origin, and they are
    // appended in order to form one program.
    for (const OriginCase& c : cases) {
        Program program;
        for (const Part& part : c.parts) {
            for (Item& item : parse(part.source).items) {
                item.origin = part.origin;
                program.items.push_back(std::move(item));
            }
        }
        auto out = std::make_shared<std::vector<std::string>>();
        // A fresh interpreter per case, so definitions from one case cannot reach the next.
        Interpreter interpreter;
        interpreter.with_output_sink(out);
        auto result = interpreter.interpret(program);
        std::string text;
        for (const std::string& line : *out) text += line + "\n";
        // The error follows all printed lines, matching how the expected text is laid out.
        if (!result) text += "error: " + result.error().to_string();
        EXPECT_EQ(text, c.expected) << c.name;
    }
}

}  // namespace
}  // namespace orlith::test
