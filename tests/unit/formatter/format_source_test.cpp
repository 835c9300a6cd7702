#include <gtest/gtest.h>

#include "formatter/formatter.h"

using namespace orlith;

namespace {

// name goes into SCOPED_TRACE so a failure shows which case it came from.
struct Case {
    const char* name;
    const char* input;
    const char* output;
};

// Asserting that the first result succeeded stops the case before a failed output is formatted
// again.
void expect_formats(const Case& c) {
    SCOPED_TRACE(c.name);
    Result<std::string> got = formatter::format_source(c.input);
    ASSERT_TRUE(got.ok()) << got.error();
    EXPECT_EQ(got.value(), c.output);
    // Formatting is stable.
    Result<std::string> again = formatter::format_source(got.value());
    ASSERT_TRUE(again.ok()) << again.error();
    EXPECT_EQ(again.value(), got.value());
}

TEST(FormatSource, Layout) {
    // Top-level statements are parted by one blank line, blank lines inside a body go, any
    // indentation becomes four spaces, CR LF becomes LF, and an empty or blank file becomes a
    // single line break; else, elif and catch stay at their statement's level.
    const Case cases[] = {
        {"empty file", "", "\n"},
        {"only blank lines", "\n\n  \n", "\n"},
        {"final line break added", "x = 1", "x = 1\n"},
        {"statements get a blank line", "x = 1\ny = 2\n", "x = 1\n\ny = 2\n"},
        {"blank lines collapse", "x = 1\n\n\n\ny = 2\n", "x = 1\n\ny = 2\n"},
        {"two-space indentation", "fn f():\n  let a = 1\n  return a\n",
         "fn f():\n    let a = 1\n    return a\n"},
        {"eight-space indentation", "while x:\n        x = x - 1\n", "while x:\n    x = x - 1\n"},
        {"blank lines inside a body go", "fn f():\n    a()\n\n    b()\n", "fn f():\n    a()\n    b()\n"},
        {"CR LF line ends", "x = 1\r\nif x:\r\n    y()\r\n", "x = 1\n\nif x:\n    y()\n"},
        {"branches at the if's level", "fn f(n: Int):\n    if n<0:\n        return 1\n    elif n==0:\n        return 2\n    else:\n        return 3\n",
         "fn f(n: Int):\n    if n < 0:\n        return 1\n    elif n == 0:\n        return 2\n    else:\n        return 3\n"},
        {"try with and without a variable", "try:\n  f()\ncatch e:\n  show(e)\ntry:\n  g()\ncatch:\n  pass\n",
         "try:\n    f()\ncatch e:\n    show(e)\n\ntry:\n    g()\ncatch:\n    pass\n"},
        {"for, break, continue, throw", "for i in range(0,3):\n  if i==1:\n    continue\n  break\nthrow \"x\"\n",
         "for i in range(0, 3):\n    if i == 1:\n        continue\n    break\n\nthrow \"x\"\n"},
        {"return without value", "fn f():\n  return\n", "fn f():\n    return\n"},
        {"function with return type", "fn add(a:Int,b:Int)->Int:\n  return a+b\n",
         "fn add(a: Int, b: Int) -> Int:\n    return a + b\n"},
        {"struct fields", "struct Point:\n  x: Int\n\n  y:   Float\n", "struct Point:\n    x: Int\n    y: Float\n"},
        {"extern with default and given ABI", "extern fn puts(s: String) -> Int\nextern \"stdcall\" fn Beep(f: Int, d: Int)\n",
         "extern \"C\" fn puts(s: String) -> Int\n\nextern \"stdcall\" fn Beep(f: Int, d: Int)\n"},
        {"include", "include \"std:math\"\ninclude 'local:util.ol'\n",
         "include \"std:math\"\n\ninclude \"local:util.ol\"\n"},
        {"member and index assignment", "p.x=1\na.b.c = 2\nxs[i+1]=3\nm[\"k\"] = [1]\n",
         "p.x = 1\n\na.b.c = 2\n\nxs[i + 1] = 3\n\nm[\"k\"] = [1]\n"},
    };
    for (const Case& c : cases) expect_formats(c);
}

TEST(FormatSource, Expressions) {
    // Operators get single spaces and parentheses stay as written, even redundant ones. [T] and
    // (A, B) types become List[T] and Tuple[A, B]. Trailing commas go except in a one-element
    // tuple, and a list split over lines is joined. not gains a space before its operand, while
    // stacked minus signs are written together.
    const Case cases[] = {
        {"precedence needs no parentheses", "x+y*2\n", "x + y * 2\n"},
        {"parentheses are kept", "(x+y)*2\n", "(x + y) * 2\n"},
        {"redundant parentheses are kept", "((x))\n", "((x))\n"},
        {"every binary operator", "a+b-c*d/e%f\na==b!=c\na<b<=c>d>=e\na and b or c\n",
         "a + b - c * d / e % f\n\na == b != c\n\na < b <= c > d >= e\n\na and b or c\n"},
        {"unary operators", "-x\nnot  y\n- -z\nnot(a)\n", "-x\n\nnot y\n\n--z\n\nnot (a)\n"},
        {"list type and literal", "let x: List[Int] = [1,2,3]\n", "let x: List[Int] = [1, 2, 3]\n"},
        {"bracket and tuple types", "let x: [Int] = []\nlet t: (Int, String) = (1, \"a\")\n",
         "let x: List[Int] = []\n\nlet t: Tuple[Int, String] = (1, \"a\")\n"},
        {"nested generic types", "let m: Map[String,List[Int]] = {}\n", "let m: Map[String, List[Int]] = {}\n"},
        {"one-element tuple keeps its comma", "t = (1,)\n", "t = (1,)\n"},
        {"empty tuple", "t = ()\n", "t = ()\n"},
        {"map literal", "m = {\"a\":1,\"b\" : 2}\n", "m = {\"a\": 1, \"b\": 2}\n"},
        {"trailing commas go", "xs = [1, 2,]\nm = {1: 2,}\n", "xs = [1, 2]\n\nm = {1: 2}\n"},
        {"calls, members, indexes", "a.b(c)[d].e ( f , g )\n", "a.b(c)[d].e(f, g)\n"},
        {"tuple elements", "t.0\n(t.0).1\nu.0 .1\n", "t.0\n\n(t.0).1\n\nu.0 .1\n"},
        {"literals", "x = null\ny = true\nz = false\n", "x = null\n\ny = true\n\nz = false\n"},
        {"list spread over lines is joined", "let xs = [1,\n2,\n3]\n", "let xs = [1, 2, 3]\n"},
    };
    for (const Case& c : cases) expect_formats(c);
}

TEST(FormatSource, FloatLiterals) {
    // Floats print as the shortest decimal that reads back to the same double, without an exponent
    // and with at least one digit after the point; the long 0.1000...7827 input is the double
    // nearest 0.1, so it prints as 0.1.
    const Case cases[] = {
        {"half", "x = 0.5\n", "x = 0.5\n"},
        {"two and a quarter", "x = 2.25\n", "x = 2.25\n"},
        {"integral float keeps a point", "x = 2.0\n", "x = 2.0\n"},
        {"trailing zeros go", "x = 1.500\n", "x = 1.5\n"},
        {"large value without exponent", "x = 100000000000000000000000.0\n", "x = 100000000000000000000000.0\n"},
        {"small value without exponent", "x = 0.0000001\n", "x = 0.0000001\n"},
        {"shortest round trip", "x = 0.1000000000000000055511151231257827\n", "x = 0.1\n"},
    };
    for (const Case& c : cases) expect_formats(c);

    // Too large for a double: read as infinity, written so it reads back so.
    std::string huge = "x = 1" + std::string(400, '0') + ".0\n";
    // 1 followed by 400 zeros is beyond the double range and reads as infinity; it prints as 1
    // followed by 309 zeros, that is 1e309, above the largest double of about 1.8e308, so it reads
    // back as infinity.
    Result<std::string> got = formatter::format_source(huge);
    ASSERT_TRUE(got.ok()) << got.error();
    EXPECT_EQ(got.value(), "x = 1" + std::string(309, '0') + ".0\n");
}

TEST(FormatSource, StringEscapes) {
    // Strings are written with double quotes: escapes stay escapes, a double quote from
    // single-quoted text gains a backslash, an escaped single quote loses its backslash, and other
    // bytes are copied unchanged, in include paths and ABI text too.
    const Case cases[] = {
        {"escapes come back as escapes", R"(s = "a\nb\tc\rd\"e\\f")" "\n", R"(s = "a\nb\tc\rd\"e\\f")" "\n"},
        {"single quotes become double", "s = 'it'\n", "s = \"it\"\n"},
        {"single-quoted text with a double quote", "s = 'say \"hi\"'\n", "s = \"say \\\"hi\\\"\"\n"},
        {"escaped single quote", "s = 'don\\'t'\n", "s = \"don't\"\n"},
        {"other characters stay as they are", "s = \"\xc3\xa9\xe2\x82\xac\x01\"\n", "s = \"\xc3\xa9\xe2\x82\xac\x01\"\n"},
        {"include path escapes", "include \"a\\\\b.ol\"\n", "include \"a\\\\b.ol\"\n"},
        {"ABI text escapes", "extern \"x\\\"y\" fn f()\n", "extern \"x\\\"y\" fn f()\n"},
    };
    for (const Case& c : cases) expect_formats(c);
}

TEST(FormatComments, EveryPositionIsKept) {
    // Comments keep their text and order. Line-end comments get two spaces before the hash, and a
    // comment takes the indentation of the statement it precedes. A dedented comment after a block
    // goes with the next item, comments inside an expression joined onto one line move above its
    // statement, and CR before the line end is dropped.
    const Case cases[] = {
        {"only comments", "# one\n  # two\n", "# one\n# two\n"},
        {"before the first item", "# header\nx = 1\n", "# header\nx = 1\n"},
        {"a blank line after a comment block stays one", "# header\n\n\nfn main():\n    a()\n",
         "# header\n\nfn main():\n    a()\n"},
        {"between items, parted from the next", "x = 1\n# about x\n\ny = 2\n", "x = 1\n\n# about x\n\ny = 2\n"},
        {"between items", "x = 1\n# about y\ny = 2\n", "x = 1\n\n# about y\ny = 2\n"},
        {"at the end of the file", "x = 1\n\n# the end\n", "x = 1\n\n# the end\n"},
        {"end of line, two spaces after the code", "x = 1 # one\ny = 2      #two\n",
         "x = 1  # one\n\ny = 2  #two\n"},
        {"before a statement in a body, at its indentation", "fn f():\n# first\n  a()\n        # second\n  b()\n",
         "fn f():\n    # first\n    a()\n    # second\n    b()\n"},
        {"after a function header", "fn f():  # header\n    a()\n", "fn f():  # header\n    a()\n"},
        {"at the end of a block", "fn f():\n    a()\n    # closing\nx = 1\n",
         "fn f():\n    a()\n    # closing\n\nx = 1\n"},
        {"at the end of a block at the end of the file", "fn f():\n    a()\n    # closing\n",
         "fn f():\n    a()\n    # closing\n"},
        {"dedented after a block belongs to what follows", "fn f():\n    a()\n# about g\nfn g():\n    b()\n",
         "fn f():\n    a()\n\n# about g\nfn g():\n    b()\n"},
        {"nested block ends", "fn f():\n    while x:\n        a()\n        # inner\n    # outer\n    b()\n",
         "fn f():\n    while x:\n        a()\n        # inner\n    # outer\n    b()\n"},
        {"before else, after else", "if x:\n    a()\n    # end of then\n# before else\nelse:  # on else\n    b()\n",
         "if x:\n    a()\n    # end of then\n# before else\nelse:  # on else\n    b()\n"},
        {"before elif and on its line", "if x:\n    a()\n# before elif\nelif y: # on elif\n    b()\n",
         "if x:\n    a()\n# before elif\nelif y:  # on elif\n    b()\n"},
        {"around catch", "try:  # on try\n    a()\n# before catch\ncatch e:  # on catch\n    b()\n",
         "try:  # on try\n    a()\n# before catch\ncatch e:  # on catch\n    b()\n"},
        {"inside a joined expression", "let xs = [1,  # one\n# alone\n2]  # after\n",
         "# one\n# alone\nlet xs = [1, 2]  # after\n"},
        {"inside a joined condition", "if f([1,  # first\n2]):\n    a()\n", "# first\nif f([1, 2]):\n    a()\n"},
        {"struct fields", "struct P:  # point\n    # x first\n    x: Int  # across\n    y: Int\n    # done\n",
         "struct P:  # point\n    # x first\n    x: Int  # across\n    y: Int\n    # done\n"},
        {"extern and include lines", "include \"std:math\"  # maths\nextern fn f()  # c\n",
         "include \"std:math\"  # maths\n\nextern \"C\" fn f()  # c\n"},
        {"text kept exactly", "x = 1  #   spaced   \n#!\n#\n", "x = 1  #   spaced   \n\n#!\n#\n"},
        {"a hash inside a string is no comment", "s = \"# no\"  # yes\n", "s = \"# no\"  # yes\n"},
        {"CR before the line end is not part of the text", "x = 1  # c\r\n", "x = 1  # c\n"},
        {"every CR before the line end is line-end noise", "fn main() -> Int:\n    return 0  # note\r\r\n",
         "fn main() -> Int:\n    return 0  # note\n"},
    };
    for (const Case& c : cases) expect_formats(c);
}

TEST(FormatSource, ErrorsAreTheLexerAndParserDisplays) {
    // Failures return the lexer's or parser's display text unchanged; for the lexer only the
    // prefix is checked.
    Result<std::string> lex = formatter::format_source("x = 1\n  y = $\n");
    ASSERT_FALSE(lex.ok());
    EXPECT_EQ(lex.error().rfind("Lexer error at ", 0), 0u) << lex.error();
    Result<std::string> parse = formatter::format_source("let = 3\n");
    ASSERT_FALSE(parse.ok());
    // Column 5 is where '=' stands after "let ".
    EXPECT_EQ(parse.error(), "Parse error at 1:5: Expected variable name after 'let', found '='");
}

TEST(FormatSource, DeepNestingWithinTheParsersLimit) {
    // 150 nested parentheses stay within the parser's nesting limit, and because parentheses are
    // kept and the spacing is already normal, the output equals the input.
    const std::string nested = "x = " + std::string(150, '(') + "1" + std::string(150, ')') + "\n";
    Result<std::string> got = formatter::format_source(nested);
    ASSERT_TRUE(got.ok()) << got.error();
    EXPECT_EQ(got.value(), nested);
}

TEST(Formatter, PrintsConstructedTrees) {
    // Trees the parser never makes still print: empty bodies as "pass",
    // negative Int literals with their sign.
    Program program;
    // Each declaration is built with only its name set, so both bodies are empty; the three items
    // print with one blank line between them, as parsed top-level items do.
    FunctionDecl fn;
    fn.name = "f";
    program.items.push_back(Item{std::move(fn)});
    StructDecl decl;
    decl.name = "Empty";
    program.items.push_back(Item{std::move(decl)});
    Stmt stmt;
    stmt.node = ExprStmt{Expr{Literal::make_int(-7), {}}};
    program.items.push_back(Item{std::move(stmt)});
    Formatter printer;
    EXPECT_EQ(printer.format_program(program), "fn f():\n    pass\n\nstruct Empty:\n    pass\n\n-7\n");
}

}  // namespace
