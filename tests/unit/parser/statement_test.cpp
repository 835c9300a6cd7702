/*
 * Checks statement and top-level parsing. It covers the dump of each statement form, the error for
 * each malformed form, the lookahead predicates that choose between plain, field and index
 * assignment, and the spans given to blocks, branches and items. Most cases go through
 * expect_dumps. The others build a Parser from Lexer tokens to call one method directly, then
 * check the result's error text or the parser's position.
 */
#include <gtest/gtest.h>

#include "lexer/lexer.h"
#include "parse_cases.h"

namespace orlith {
namespace {

using testing::Case;
using testing::expect_dumps;
using testing::parse;

// Blocks dump in braces with statements joined by "; ", and top-level items print one per line. An
// assignment target prints everything but its last step as an S-expression, so `a[i][j] = 1` dumps
// as `(index a i)[j] = 1`. Blank and comment-only lines between if and elif, or between try and
// catch, do not break the chain. An extern with no ABI string dumps as "C". An else joins the if
// whose indentation it shares.
TEST(ParserStatements, Forms) {
    const Case cases[] = {
        {"", ""},
        {"\n\n# comment only\n\n", ""},
        {"let x: Int = 5", "let x: Int = 5"},
        {"let x = 5", "let x = 5"},
        {"let x: List[Int] = []", "let x: List[Int] = []"},
        {"x = 1", "x = 1"},
        {"p.x = 1", "p.x = 1"},
        {"p.pos.x = 1", "(. p pos).x = 1"},
        {"a[0] = 1", "a[0] = 1"},
        {"a[i][j] = 1", "(index a i)[j] = 1"},
        {"obj.list[0] = 1", "(. obj list)[0] = 1"},
        {"m[k[0]] = v[1]", "m[(index k 0)] = (index v 1)"},
        {"f(x)[0] = 5", "(call f x)[0] = 5"},
        {"a[x == 1] = 2", "a[(Eq x 1)] = 2"},
        {"x == 1", "(Eq x 1)"},
        {"f(x)", "(call f x)"},
        {"while x < 3:\n    x = x + 1\n", "while (Lt x 3) {x = (Add x 1)}"},
        {"for i in range(3):\n    show(i)\n", "for i in (call range 3) {(call show i)}"},
        {"for i in xs:\n    break\n    continue\n", "for i in xs {break; continue}"},
        {"try:\n    f()\ncatch:\n    g()\n", "try {(call f)} catch {(call g)}"},
        {"try:\n    f()\ncatch e:\n    g(e)\n", "try {(call f)} catch e {(call g e)}"},
        {"try:\n    f()\n\n# between\ncatch e:\n    g(e)\n", "try {(call f)} catch e {(call g e)}"},
        {"throw 'bad'", "throw \"bad\""},
        {"fn f():\n    return\n", "fn f() {return}"},
        {"fn f() -> Int:\n    return 1 + 2\n", "fn f() -> Int {return (Add 1 2)}"},
        {"fn f() -> Int:\n    return x", "fn f() -> Int {return x}"},
        {"if a:\n    x\n", "if a {x}"},
        {"if a:\n    x\nelif b:\n    y\n\n# note\nelif c:\n    z\n\nelse:\n    w\n",
         "if a {x} elif b {y} elif c {z} else {w}"},
        {"if a:\n    if b:\n        c\nelse:\n    d\n", "if a {if b {c}} else {d}"},
        {"if a:\n    if b:\n        c\n    else:\n        d\n", "if a {if b {c} else {d}}"},
        {"fn f(a: Int, b: List[String]) -> (Int, Bool):\n    a\n",
         "fn f(a: Int, b: List[String]) -> Tuple[Int, Bool] {a}"},
        {"struct P:\n    x: Int\n    y: Float\n", "struct P {x: Int, y: Float}"},
        {"struct P:\n    x: Int\n\n    # gap\n    y: Float", "struct P {x: Int, y: Float}"},
        {"extern fn puts(s: String) -> Int", "extern \"C\" fn puts(s: String) -> Int"},
        {"extern \"system\" fn Beep(f: Int, d: Int)", "extern \"system\" fn Beep(f: Int, d: Int)"},
        {"include \"std:math\"", "include \"std:math\""},
        {"x = 1\nfn f():\n    y\nz = 2\n", "x = 1\nfn f() {y}\nz = 2"},
    };
    expect_dumps(cases);
}

// Only a chain of names ending in a field counts as a field target. `a[0].x`, `f().x` and `t.0`
// are parsed as expressions and then fail at `=` because a newline was expected there. `x + a[0] =
// 1` passes the index lookahead but fails once its target is found not to be an index expression.
TEST(ParserStatements, Errors) {
    // fn, struct, include and extern inside a function body are read as expressions and fail, so
    // these items are accepted only at top level. `else if` fails because `else` must be followed
    // directly by ':'.
    const Case cases[] = {
        // Blocks and terminators.
        {"if c: x", "Parse error at 1:7: Expected newline before indented block, found 'x'"},
        {"fn f():\n    # only a comment\nx = 1", "Parse error at 3:1: Expected indentation block, found 'x'"},
        {"fn f():\n", "Parse error at 2:1: Expected indentation block, found '<eof>'"},
        {"x = 1 2", "Parse error at 1:7: Expected newline after statement, found '2'"},
        {"a[0].x = 1", "Parse error at 1:8: Expected newline after statement, found '='"},
        {"f().x = 1", "Parse error at 1:7: Expected newline after statement, found '='"},
        {"t.0 = 1", "Parse error at 1:5: Expected newline after statement, found '='"},
        {"x + a[0] = 1", "Parse error at 1:1: Invalid index assignment target"},
        {"break x", "Parse error at 1:7: Expected newline after statement, found 'x'"},
        {"continue 1", "Parse error at 1:10: Expected newline after statement, found '1'"},
        {"return 1 2", "Parse error at 1:10: Expected newline after statement, found '2'"},
        {"throw", "Parse error at 1:6: Expected expression, found '<newline>'"},
        // let
        {"let x", "Parse error at 1:6: Expected '=' in variable declaration, found '<newline>'"},
        {"let 5 = 1", "Parse error at 1:5: Expected variable name after 'let', found '5'"},
        {"let in = 1", "Parse error at 1:5: Expected variable name after 'let', found 'in'"},
        // if / elif / else
        {"if x\n", "Parse error at 1:5: Expected ':' after if condition, found '<newline>'"},
        {"if x:\n    a\nelif y\n",
         "Parse error at 3:7: Expected ':' after elif condition, found '<newline>'"},
        {"if x:\n    a\nelse if y:\n    b\n", "Parse error at 3:6: Expected ':' after 'else', found 'if'"},
        {"if a:\n    b\n    else:\n        c\n", "Parse error at 3:5: Expected expression, found 'else'"},
        {"while x:\n    if b:\n        c\nelse:\n    d\n",
         "Parse error at 4:1: Expected expression, found 'else'"},
        {"elif x:\n    y\n", "Parse error at 1:1: Expected expression, found 'elif'"},
        // while / for
        {"while x\n", "Parse error at 1:8: Expected ':' after while condition, found '<newline>'"},
        {"for 1 in x:\n    y\n", "Parse error at 1:5: Expected variable name after 'for', found '1'"},
        {"for x of y:\n    z\n", "Parse error at 1:7: Expected 'in' after for variable, found 'of'"},
        {"for x, y in z:\n    z\n", "Parse error at 1:6: Expected 'in' after for variable, found ','"},
        {"for x in y\n",
         "Parse error at 1:11: Expected ':' after for iterable expression, found '<newline>'"},
        // try / catch
        {"try\n", "Parse error at 1:4: Expected ':' after 'try', found '<newline>'"},
        {"try:\n    a\nx = 1\n", "Parse error at 3:1: Expected 'catch' block after 'try', found 'x'"},
        {"try:\n    a\n", "Parse error at 3:1: Expected 'catch' block after 'try', found '<eof>'"},
        {"try:\n    a\ncatch e\n", "Parse error at 3:8: Expected ':' after 'catch', found '<newline>'"},
        {"try:\n    a\ncatch 'e':\n", "Parse error at 3:7: Expected ':' after 'catch', found '\"e\"'"},
        // Functions.
        {"fn 5():\n    x\n", "Parse error at 1:4: Expected function name, found '5'"},
        {"fn f x", "Parse error at 1:6: Expected '(' after function name, found 'x'"},
        {"fn f(1)", "Parse error at 1:6: Expected parameter name, found '1'"},
        {"fn f(a: Int, )", "Parse error at 1:14: Expected parameter name, found ')'"},
        {"fn f(a Int)", "Parse error at 1:8: Expected ':' after parameter name, found 'Int'"},
        {"fn f(a)", "Parse error at 1:7: Expected ':' after parameter name, found ')'"},
        {"fn f(a: Int b: Int)", "Parse error at 1:13: Expected ')' after function parameters, found 'b'"},
        {"fn f()\n", "Parse error at 1:7: Expected ':' after function signature, found '<newline>'"},
        {"fn f() -> :\n", "Parse error at 1:11: Expected type name, found ':'"},
        {"fn f():\n    fn g():\n        x\n", "Parse error at 2:5: Expected expression, found 'fn'"},
        {"fn f():\n    struct S:\n        x: Int\n",
         "Parse error at 2:5: Expected expression, found 'struct'"},
        {"fn f():\n    include \"x\"\n", "Parse error at 2:5: Expected expression, found 'include'"},
        {"fn f():\n    extern fn g()\n", "Parse error at 2:5: Expected expression, found 'extern'"},
        // Structs.
        {"struct 5:\n    x: Int\n", "Parse error at 1:8: Expected struct name, found '5'"},
        {"struct P\n", "Parse error at 1:9: Expected ':' after struct name, found '<newline>'"},
        {"struct P: x", "Parse error at 1:11: Expected newline before indented struct fields, found 'x'"},
        {"struct P:\nx: Int", "Parse error at 2:1: Expected indentation block for struct fields, found 'x'"},
        {"struct P:\n    5: Int\n", "Parse error at 2:5: Expected field name in struct 'P', found '5'"},
        {"struct P:\n    x Int\n", "Parse error at 2:7: Expected ':' after field name, found 'Int'"},
        {"struct P:\n    x: Int y: Int\n",
         "Parse error at 2:12: Expected newline after statement, found 'y'"},
        {"struct P:\n    x: Int = 1\n", "Parse error at 2:12: Expected newline after statement, found '='"},
        // extern
        {"extern puts()", "Parse error at 1:8: Expected 'fn' in extern function declaration, found 'puts'"},
        {"extern fn 5()", "Parse error at 1:11: Expected extern function name, found '5'"},
        {"extern fn f x", "Parse error at 1:13: Expected '(' after extern function name, found 'x'"},
        {"extern fn f(a: Int",
         "Parse error at 1:19: Expected ')' after extern function parameters, found '<newline>'"},
        {"extern fn f() -> Int x", "Parse error at 1:22: Expected newline after statement, found 'x'"},
        {"extern fn f():\n    x\n", "Parse error at 1:14: Expected newline after statement, found ':'"},
        // include
        {"include x", "Parse error at 1:9: Expected string literal path after 'include', found 'x'"},
        {"include", "Parse error at 1:8: Expected string literal path after 'include', found '<newline>'"},
        {"include \"a\" \"b\"", "Parse error at 1:13: Expected newline after statement, found '\"b\"'"},
        // Control characters in the quoted token are escaped, so a message cannot steer a terminal.
        {"print(1)\nprint(1 \"\x1b]0;PWNED\x07\x1b[2J\")",
         "Parse error at 2:9: Expected ')' after argument list, found '\"\\u001b]0;PWNED\\u0007\\u001b[2J\"'"},
        // A lexer error is reported before parsing starts.
        {"x = 1 ; y", "Lexer error at 1:7: Unexpected character: ';'"},
    };
    expect_dumps(cases);
}

// The assignment helpers reached directly, for the messages the dispatch
// never lets through.
TEST(ParserStatements, AssignmentHelperErrors) {
    // The lambda tokenizes the source and calls the given method through a pointer to member, then
    // returns "ok" or the error's text. The cursor starts on the first token, so each method sees
    // the statement from its start.
    auto run = [](const char* source, auto method) {
        auto tokens = Lexer(source).tokenize();
        EXPECT_TRUE(tokens.ok());
        Parser parser(std::move(tokens).value());
        auto result = (parser.*method)();
        return result.ok() ? std::string("ok") : result.error().to_string();
    };
    EXPECT_EQ(run("x + 1", &Parser::parse_assign_stmt),
              "Parse error at 1:3: Expected '=' in assignment, found '+'");
    // Given a plain name, the field helper rejects the target at its start, 1:1, before it looks
    // for `=`.
    EXPECT_EQ(run("x = 1", &Parser::parse_member_assign_stmt),
              "Parse error at 1:1: Invalid field assignment target");
    EXPECT_EQ(run("a.b 1", &Parser::parse_member_assign_stmt),
              "Parse error at 1:5: Expected '=' in field assignment, found '1'");
    EXPECT_EQ(run("a[0] 1", &Parser::parse_index_assign_stmt),
              "Parse error at 1:6: Expected '=' in index assignment, found '1'");
    // The index helper handed a field target fails the same way at 1:1.
    EXPECT_EQ(run("a.b = 1", &Parser::parse_index_assign_stmt),
              "Parse error at 1:1: Invalid index assignment target");
}

// Each predicate looks ahead without moving the cursor, which the position() check of 0 confirms.
// is_assignment holds only for a name followed by a single `=`. is_member_assignment needs dotted
// names before `=`, so `t.0`, `p. ` and a field after an index do not count. is_index_assignment
// accepts `x + a[0] = 1` and `obj.items[3] = 4`, where `]` comes right before `=`, but not `a[x =
// 1] + 1`, or `a[0]` with `=` only on the next line.
TEST(ParserStatements, LookaheadTests) {
    struct {
        const char* source;
        bool assignment, member, index;
    } cases[] = {
        {"x = 1", true, false, false},
        {"x == 1", false, false, false},
        {"p.x = 1", false, true, false},
        {"p.x.y = 1", false, true, false},
        {"p. = 1", false, false, false},
        {"a[0].b = 1", false, false, false},
        {"t.0 = 1", false, false, false},
        {"a[0] = 1", false, false, true},
        {"a[b[0]] = 1", false, false, true},
        {"a[x = 1] + 1", false, false, false},
        {"obj.items[3] = 4", false, false, true},
        {"x + a[0] = 1", false, false, true},
        {"a[0]\nb = 1", false, false, false},
        {"= 1", false, false, false},
        {"a[0]", false, false, false},
    };
    for (const auto& c : cases) {
        auto tokens = Lexer(c.source).tokenize();
        ASSERT_TRUE(tokens.ok());
        Parser parser(std::move(tokens).value());
        EXPECT_EQ(parser.is_assignment(), c.assignment) << c.source;
        EXPECT_EQ(parser.is_member_assignment(), c.member) << c.source;
        EXPECT_EQ(parser.is_index_assignment(), c.index) << c.source;
        EXPECT_EQ(parser.position(), 0u);
    }
}

// Statements with blocks end where their last block ends rather than on a token of their own. The
// if covers 3:5 to 9:4, just before `while` at 9:5, and its then_block ends at 5:4, before `elif`
// at 5:5. The function and its body end at 12:1, where the unindented `y` begins. Simple
// statements end on their last character, as `let` at 2:22 and `return x` at 4:16 show. The
// program's span ends at 12:6, one column past its last item.
TEST(ParserStatements, Spans) {
    auto program = parse(
        "fn f(a: Int) -> Int:\n"    // 1
        "    let x: Int = a + 1\n"  // 2
        "    if x:\n"               // 3
        "        return x\n"        // 4
        "    elif a:\n"             // 5
        "        p.q = 2\n"         // 6
        "    else:\n"               // 7
        "        m[0] = 3\n"        // 8
        "    while x:\n"            // 9
        "        break\n"           // 10
        "    return\n"              // 11
        "y = 1\n");                 // 12
    ASSERT_TRUE(program.ok()) << program.error();
    const auto& fn = *program->items[0].as<FunctionDecl>();
    EXPECT_EQ(fn.span.to_string(), "1:1-12:1");
    EXPECT_EQ(fn.params[0].span.to_string(), "1:6-1:11");
    EXPECT_EQ(fn.return_type->span.to_string(), "1:17-1:19");
    EXPECT_EQ(fn.body.span.to_string(), "2:1-12:1");
    const auto& body = fn.body.statements;
    ASSERT_EQ(body.size(), 4u);
    EXPECT_EQ(body[0].span.to_string(), "2:5-2:22");
    const auto& if_stmt = *body[1].as<IfStmt>();
    EXPECT_EQ(body[1].span.to_string(), "3:5-9:4");
    EXPECT_EQ(if_stmt.then_block.span.to_string(), "4:1-5:4");
    EXPECT_EQ(if_stmt.then_block.statements[0].span.to_string(), "4:9-4:16");
    EXPECT_EQ(if_stmt.elif_branches[0].span.to_string(), "5:5-7:4");
    EXPECT_EQ(if_stmt.elif_branches[0].body.statements[0].span.to_string(), "6:9-6:15");
    EXPECT_EQ(if_stmt.else_block->statements[0].span.to_string(), "8:9-8:16");
    EXPECT_EQ(body[2].span.to_string(), "9:5-11:4");
    EXPECT_EQ(body[2].as<WhileStmt>()->body.statements[0].span.to_string(), "10:9-10:13");
    EXPECT_EQ(body[3].span.to_string(), "11:5-11:10");
    EXPECT_EQ(program->items[1].span().to_string(), "12:1-12:5");
    EXPECT_EQ(program->span.to_string(), "1:1-12:6");
}

// Leading blank and comment lines are skipped, so the first item and the program both start at
// 4:1. When the source ends inside a block with no final newline, the item ends one column past
// its last token: 6:11 after `Int` at 6:8-6:10, and 4:6 after `b`. The extern and include, each
// followed by a newline, end on their last character at 1:32 and 1:16. The extern with no ABI
// string records "C" and no link_name.
TEST(ParserStatements, ItemSpansAtEndOfSource) {
    auto program = parse("\n\n# lead\nstruct P:\n    x: Int\n    y: Int");
    ASSERT_TRUE(program.ok()) << program.error();
    EXPECT_EQ(program->items[0].span().to_string(), "4:1-6:11");
    EXPECT_EQ(program->span.to_string(), "4:1-6:11");

    program = parse("extern fn puts(s: String) -> Int\nx = 1\n");
    ASSERT_TRUE(program.ok()) << program.error();
    const auto& ext = *program->items[0].as<ExternFunctionDecl>();
    EXPECT_EQ(ext.span.to_string(), "1:1-1:32");
    EXPECT_EQ(ext.abi, "C");
    EXPECT_FALSE(ext.link_name.has_value());

    program = parse("include 'std:io'\n");
    ASSERT_TRUE(program.ok());
    EXPECT_EQ(program->items[0].span().to_string(), "1:1-1:16");

    program = parse("try:\n    a\ncatch:\n    b");
    ASSERT_TRUE(program.ok());
    EXPECT_EQ(program->items[0].span().to_string(), "1:1-4:6");
}

// With only newlines, the program has an empty span at 3:1, the start of the line after the last
// newline.
TEST(ParserStatements, EmptyProgramSpan) {
    auto program = parse("\n\n");
    ASSERT_TRUE(program.ok());
    EXPECT_TRUE(program->items.empty());
    EXPECT_EQ(program->span.to_string(), "3:1-3:1");
}

}  // namespace
}  // namespace orlith
