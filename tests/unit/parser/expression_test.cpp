/*
 * Checks the expression and type-annotation grammar by parsing short sources from tables in which
 * each Case pairs a source with the dump or error text it must give. Dumps write operators as
 * prefix S-expressions, so precedence and grouping can be read off the nesting. Later tests read
 * spans straight off the parsed tree. A few build a Parser from tokens to reach parse_infix, the
 * token cursor and the empty-input path.
 */
#include <gtest/gtest.h>

#include "lexer/lexer.h"
#include "parse_cases.h"

namespace orlith {
namespace {

using testing::Case;
using testing::expect_dumps;
using testing::parse;
using testing::parse_dump;

// From loosest to tightest the table fixes or, and, equality, comparison, additive,
// multiplicative, unary, then postfix call, index and member. The binary levels are
// left-associative, so `1 - 2 - 3` nests on the left. `not x == y` shows that `not` binds tighter
// than `==`. `(t.0).1` needs its parentheses because in `t.0.1` the lexer reads `0.1` as one
// number, as the error table shows.
TEST(ParserExpressions, PrecedenceAndAssociativity) {
    const Case cases[] = {
        {"1 + 2 * 3", "(Add 1 (Mul 2 3))"},
        {"1 * 2 + 3", "(Add (Mul 1 2) 3)"},
        {"1 - 2 - 3", "(Sub (Sub 1 2) 3)"},
        {"8 / 4 / 2 % 3", "(Mod (Div (Div 8 4) 2) 3)"},
        {"a < b < c", "(Lt (Lt a b) c)"},
        {"a or b and c", "(Or a (And b c))"},
        {"a and b or c", "(Or (And a b) c)"},
        {"a == b != c", "(NotEq (Eq a b) c)"},
        {"a + b < c * d == e or f", "(Or (Eq (Lt (Add a b) (Mul c d)) e) f)"},
        {"a <= b and c >= d and e > f", "(And (And (LtEq a b) (GtEq c d)) (Gt e f))"},
        {"-x.y", "(Neg (. x y))"},
        {"-a * b", "(Mul (Neg a) b)"},
        {"-f(x)", "(Neg (call f x))"},
        {"not x == y", "(Eq (Not x) y)"},
        {"not a and b", "(And (Not a) b)"},
        {"not not a", "(Not (Not a))"},
        {"- - 1", "(Neg (Neg 1))"},
        {"-1", "(Neg 1)"},
        {"f(a)(b)", "(call (call f a) b)"},
        {"a[0][1]", "(index (index a 0) 1)"},
        {"a.b.c", "(. (. a b) c)"},
        {"a.b(c)", "(call (. a b) c)"},
        {"a.b(c)[0].d", "(. (index (call (. a b) c) 0) d)"},
        {"f()", "(call f)"},
        {"f(1, 2 + 3, g(x))", "(call f 1 (Add 2 3) (call g x))"},
        {"t.0", "(. t 0)"},
        {"(t.0).1", "(. (group (. t 0)) 1)"},
        {"(1 + 2) * 3", "(Mul (group (Add 1 2)) 3)"},
    };
    expect_dumps(cases);
}

// Parentheses around one element with no comma give a group. Zero elements or any trailing comma
// give a tuple. Map keys may be any expression, and duplicate keys are kept in source order.
// Floats dump with an "f" suffix and strings in double quotes.
TEST(ParserExpressions, LiteralsAndBrackets) {
    const Case cases[] = {
        {"1.5", "1.5f"},
        {"'s'", "\"s\""},
        {"true", "true"},
        {"false", "false"},
        {"null", "null"},
        {"()", "(tuple)"},
        {"(a)", "(group a)"},
        {"(a,)", "(tuple a)"},
        {"(a, b,)", "(tuple a b)"},
        {"(a, b)", "(tuple a b)"},
        {"[]", "[]"},
        {"[1, 2, 3,]", "[1 2 3]"},
        {"{}", "{}"},
        {"{'a': 1, 'b': 2,}", "{\"a\":1 \"b\":2}"},
        {"{'a': 1, 'a': 2}", "{\"a\":1 \"a\":2}"},
        {"{f(x): [1], (1, 2): {}}", "{(call f x):[1] (tuple 1 2):{}}"},
        {"[[1], [2, [3]]]", "[[1] [2 [3]]]"},
        // Bracketed literals may continue on lines at the statement's own indentation.
        {"x = [\n1,\n2,\n]", "x = [1 2]"},
        {"x = {\n'a':\n1\n}", "x = {\"a\":1}"},
        {"x = (\n1\n,\n2\n)", "x = (tuple 1 2)"},
        {"x = (\n1\n)", "x = (group 1)"},
        {"x = (\n)", "x = (tuple)"},
        {"fn f():\n    x = [1,\n    2]\n", "fn f() {x = [1 2]}"},
    };
    expect_dumps(cases);
}

// Errors give the line:column of the offending token and quote it, with '<newline>' and '<eof>'
// for line ends and end of input. A trailing comma is accepted in literals but not in call
// arguments (`f(1, 2,)`). A newline ends the expression inside call arguments, an index or a map
// key, though not inside an array literal. A continuation line indented deeper than its statement
// fails on '<indent>', and a keyword such as `if` is not an expression.
TEST(ParserExpressions, Errors) {
    const Case cases[] = {
        {"+1", "Parse error at 1:1: Expected expression, found '+'"},
        {")", "Parse error at 1:1: Expected expression, found ')'"},
        {"x =", "Parse error at 1:4: Expected expression, found '<newline>'"},
        {"x = 1 +", "Parse error at 1:8: Expected expression, found '<newline>'"},
        {"f(1, 2,)", "Parse error at 1:8: Expected expression, found ')'"},
        {"f(1,\n2)", "Parse error at 1:5: Expected expression, found '<newline>'"},
        {"f(1 2)", "Parse error at 1:5: Expected ')' after argument list, found '2'"},
        {"a[1 2]", "Parse error at 1:5: Expected ']' after index, found '2'"},
        {"a[\n1]", "Parse error at 1:3: Expected expression, found '<newline>'"},
        {"(1 2)", "Parse error at 1:4: Expected ')' after expression, found '2'"},
        {"(1, 2 3)", "Parse error at 1:7: Expected ')' after tuple elements, found '3'"},
        {"[1 2]", "Parse error at 1:4: Expected ']' after array elements, found '2'"},
        {"x = [1,\n2", "Parse error at 2:2: Expected ']' after array elements, found '<eof>'"},
        {"x = [1,\n    2]", "Parse error at 2:1: Expected expression, found '<indent>'"},
        {"{1 2}", "Parse error at 1:4: Expected ':' after map key, found '2'"},
        {"{1\n: 2}", "Parse error at 1:3: Expected ':' after map key, found '<newline>'"},
        {"{1: 2 3}", "Parse error at 1:7: Expected '}' after map entries, found '3'"},
        {"t.0.1", "Parse error at 1:3: Expected field name or tuple index after '.', found '0.1'"},
        {"a.'b'", "Parse error at 1:3: Expected field name or tuple index after '.', found '\"b\"'"},
        {"a.", "Parse error at 1:3: Expected field name or tuple index after '.', found '<newline>'"},
        {"fn", "Parse error at 1:3: Expected function name, found '<newline>'"},
        {"let x = if", "Parse error at 1:9: Expected expression, found 'if'"},
        {"x = 1.\n", "Parse error at 1:7: Expected field name or tuple index after '.', found '<newline>'"},
    };
    expect_dumps(cases);
}

// Each annotation is wrapped in `let x: T = 1` and read back from the dump in its canonical form.
// `[T]` becomes List[T], a tuple becomes Tuple[...], `()` becomes a bare Tuple, and unknown
// generic names pass through with any number of arguments.
TEST(ParserTypes, AnnotationsAndTheirTextForms) {
    const Case cases[] = {
        {"Int", "Int"},
        {"List[Int]", "List[Int]"},
        {"[Int]", "List[Int]"},
        {"Map[String, Int]", "Map[String, Int]"},
        {"Map[String,List[Int]]", "Map[String, List[Int]]"},
        {"(Int, String)", "Tuple[Int, String]"},
        {"(Int,)", "Tuple[Int]"},
        {"()", "Tuple"},
        {"[[Int]]", "List[List[Int]]"},
        {"Foo[(Int, [Bool]), ()]", "Foo[Tuple[Int, List[Bool]], Tuple]"},
        {"Whatever[A, B, C, D]", "Whatever[A, B, C, D]"},
    };
    // The expected text needs the same `let` wrapper as the source, so this table is checked by
    // its own loop rather than by expect_dumps.
    for (const Case& c : cases) {
        EXPECT_EQ(parse_dump(std::string("let x: ") + c.source + " = 1"),
                  std::string("let x: ") + c.expected + " = 1")
            << "type: " << c.source;
    }
}

// A trailing comma, an empty argument list and a newline inside the brackets all fail with
// "Expected type name". A missing separator is reported by the closing bracket that was expected.
TEST(ParserTypes, Errors) {
    const Case cases[] = {
        {"let x: Map[String, Int,] = 1", "Parse error at 1:24: Expected type name, found ']'"},
        {"let x: 5 = 1", "Parse error at 1:8: Expected type name, found '5'"},
        {"let x: = 1", "Parse error at 1:8: Expected type name, found '='"},
        {"let x: (Int String) = 1",
         "Parse error at 1:13: Expected ')' after tuple type arguments, found 'String'"},
        {"let x: [Int String] = 1", "Parse error at 1:13: Expected ']' after array type, found 'String'"},
        {"let x: Map[String Int] = 1",
         "Parse error at 1:19: Expected ']' after generic type arguments, found 'Int'"},
        {"let x: Map[] = 1", "Parse error at 1:12: Expected type name, found ']'"},
        {"let x: List[\nInt] = 1", "Parse error at 1:13: Expected type name, found '<newline>'"},
    };
    expect_dumps(cases);
}

// Spans print as start-end in line:column form, and the end column is the last character. The
// whole Map annotation covers columns 8 to 31, its tuple argument 20 to 30, and Int inside that
// tuple 21 to 23.
TEST(ParserTypes, Spans) {
    auto program = parse("let x: Map[String, (Int, Bool)] = 1");
    ASSERT_TRUE(program.ok());
    const auto& let = *program->items[0].as<Stmt>()->as<LetStmt>();
    ASSERT_TRUE(let.type_annotation);
    EXPECT_EQ(let.type_annotation->span.to_string(), "1:8-1:31");
    EXPECT_EQ(let.type_annotation->args[1].span.to_string(), "1:20-1:30");
    EXPECT_EQ(let.type_annotation->args[1].args[0].span.to_string(), "1:21-1:23");
}

// Every case is a bare expression statement except the last, an assignment whose value starts at
// 1:5 and ends on the closing bracket at 4:1. Spans include any brackets: `( 1 )` covers the
// spaces up to its closing paren at 1:5, and `not  x` runs from `not` to `x` at 1:6.
TEST(ParserExpressions, Spans) {
    const Case cases[] = {
        {"a + b * c", "1:1-1:9"},       {"-x", "1:1-1:2"},     {"not  x", "1:1-1:6"}, {"f(a, b)", "1:1-1:7"},
        {"a.b.c", "1:1-1:5"},           {"t.0", "1:1-1:3"},    {"a[1]", "1:1-1:4"},   {"[1, 2]", "1:1-1:6"},
        {"{1: 2}", "1:1-1:6"},          {"(1, 2)", "1:1-1:6"}, {"( 1 )", "1:1-1:5"},  {"'str'", "1:1-1:5"},
        {"x = [\n1,\n2\n]", "1:5-4:1"},
    };
    for (const Case& c : cases) {
        auto program = parse(c.source);
        ASSERT_TRUE(program.ok()) << c.source;
        const Stmt& stmt = *program->items[0].as<Stmt>();
        const Expr& expr = stmt.is<AssignStmt>() ? stmt.as<AssignStmt>()->value : stmt.as<ExprStmt>()->expr;
        EXPECT_EQ(expr.span.to_string(), c.expected) << "source: " << c.source;
    }
}

// An entry's span runs from the start of its key to the end of its value. In `{'k': 1 + 2}` that
// is columns 2 to 11, which leaves out both braces.
TEST(ParserExpressions, MapEntrySpans) {
    auto program = parse("{'k': 1 + 2}");
    ASSERT_TRUE(program.ok());
    const auto& map = *program->items[0].as<Stmt>()->as<ExprStmt>()->expr.as<MapExpr>();
    EXPECT_EQ(map.entries[0].span.to_string(), "1:2-1:11");
}

// parse_infix gets a left operand while the cursor sits on identifier `x`, which is not an
// operator. The error is placed at that token's 1:1, not at the operand's empty Span.
TEST(ParserExpressions, InfixOnNonOperatorToken) {
    auto tokens = Lexer("x y").tokenize();
    ASSERT_TRUE(tokens.ok());
    Parser parser(std::move(tokens).value());
    auto result = parser.parse_infix(Expr{IdentifierExpr{"x"}, Span{}});
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.error().to_string(), "Parse error at 1:1: Token 'x' is not a binary operator");
}

// A list with no Eof token gets one appended at the column just past the last token, here 1:2.
// Before any advance, previous_span() returns the first token's span. Once the cursor is at Eof,
// advance() keeps returning Eof and check() keeps matching it. consume() on a mismatch builds its
// message from the given text plus ", found" and the quoted current token.
TEST(ParserTokenAccess, EndOfListIsSticky) {
    std::vector<Token> tokens;
    tokens.push_back(Token{TokenType::Identifier, Span{1, 1, 1, 1}, "x", 0, 0.0});
    Parser parser(std::move(tokens));  // no Eof: the parser appends one
    EXPECT_TRUE(parser.check(TokenType::Identifier));
    EXPECT_EQ(parser.previous_span(), (Span{1, 1, 1, 1}));
    parser.advance();
    EXPECT_TRUE(parser.check(TokenType::Eof));
    EXPECT_EQ(parser.current_token().span, (Span{1, 2, 1, 2}));
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(parser.advance().is(TokenType::Eof));
    EXPECT_TRUE(parser.check(TokenType::Eof));
    EXPECT_FALSE(parser.check(TokenType::Newline));
    EXPECT_TRUE(parser.current_token().is(TokenType::Eof));
    auto fail = parser.consume(TokenType::RightParen, "Expected ')' somewhere");
    ASSERT_FALSE(fail.ok());
    EXPECT_EQ(fail.error().message, "Expected ')' somewhere, found '<eof>'");
}

// An empty token list still gives a successful parse with no items.
TEST(ParserTokenAccess, EmptyTokenListParsesToEmptyProgram) {
    auto program = Parser(std::vector<Token>{}).parse_program();
    ASSERT_TRUE(program.ok());
    EXPECT_TRUE(program->items.empty());
}

TEST(ParserTokenAccess, ListWithoutTrailingNewline) {
    // A token list without its final NEWLINE: the terminator accepts end of input.
    std::vector<Token> tokens;
    tokens.push_back(Token{TokenType::Break, Span{1, 1, 1, 5}, {}, 0, 0.0});
    auto program = Parser(std::move(tokens)).parse_program();
    ASSERT_TRUE(program.ok());
    ASSERT_EQ(program->items.size(), 1u);
    EXPECT_TRUE(program->items[0].as<Stmt>()->is<BreakStmt>());
}

// The text form uses only the span's start, 3:4, and drops its end.
TEST(ParseError, TextForm) {
    EXPECT_EQ((ParseError{"Boom", Span{3, 4, 5, 6}}).to_string(), "Parse error at 3:4: Boom");
}

}  // namespace
}  // namespace orlith
