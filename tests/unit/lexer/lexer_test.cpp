/*
 * Tests the lexer with small tables of source strings. Each source is tokenized and turned into a
 * compact text form, which is then compared with the expected text. The forms are kind names with
 * payloads (`kinds`), kind names with spans (`spans_of`), or the error message (`error_of`). `lex`
 * records a non-fatal failure and returns an empty vector when tokenizing fails, so a table keeps
 * running past a bad case. Later tests check decoded string values, float and integer payloads,
 * very deep indentation, and the comment list from `tokenize_with_comments`.
 */
#include "lexer/lexer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace orlith {
namespace {

// Used wherever a test expects success. It is called once per source, so each case tokenizes a
// fresh `Lexer`.
std::vector<Token> lex(const std::string& source) {
    auto result = Lexer(source).tokenize();
    // The ternary makes sure `error()` is only read on failure. The streamed source and message
    // then show up in the gtest output next to the failed expectation.
    EXPECT_TRUE(result.ok()) << source << " -> " << (result.ok() ? "" : result.error().to_string());
    if (!result.ok()) return {};
    return std::move(result).value();
}

// "Kind" per token, with the payload in parentheses for the payload kinds.
std::string kinds(const std::vector<Token>& tokens) {
    // Example: `let x = 5` gives `Let Identifier(x) Equal IntLiteral(5) Newline Eof`.
    std::string out;
    for (const Token& t : tokens) {
        // A space is added only between tokens, so the result never has a leading or trailing
        // space that the expected strings would have to match.
        if (!out.empty()) out += ' ';
        out += lexer::token_type_debug_name(t.token_type);
        // Only these four kinds carry a payload. `to_string` wraps string values in quotes without
        // escaping them, which is why `'say "hi"'` is expected as `StringLiteral("say "hi"")`.
        switch (t.token_type) {
            case TokenType::IntLiteral:
            case TokenType::FloatLiteral:
            case TokenType::Identifier:
            case TokenType::StringLiteral:
                out += "(" + t.to_string() + ")";
                break;
            default:
                break;
        }
    }
    return out;
}

// The composition that `TokenKinds` compares, e.g. `a->b` becomes `Identifier(a) Arrow
// Identifier(b) Newline Eof`.
std::string kinds_of(const std::string& source) { return kinds(lex(source)); }

// "Kind@span" per token.
std::string spans_of(const std::string& source) {
    // A span prints as `startline:startcol-endline:endcol` with an inclusive end, so the
    // two-character `->` in `a->b` is `Arrow@1:2-1:3`.
    std::string out;
    for (const Token& t : lex(source)) {
        if (!out.empty()) out += ' ';
        out += std::string(lexer::token_type_debug_name(t.token_type)) + "@" + t.span.to_string();
    }
    return out;
}

// Unlike `lex`, this does not fail on its own. An unexpected success returns `no error:` plus the
// token kinds, so the mismatch in `EXPECT_EQ` shows what was actually lexed.
std::string error_of(const std::string& source) {
    auto result = Lexer(source).tokenize();
    if (result.ok()) return "no error: " + kinds(result.value());
    return result.error().to_string();
}

// One table row: a source and its expected rendering. Both are string literals, so the arrays
// below need no ownership handling.
struct Case {
    const char* source;
    const char* expected;
};

TEST(Lexer, TokenKinds) {
    // The rows pin down these rules. Blank or comment-only input gives just `Eof`; any other input
    // ends in `Newline` even without a final line break. Keywords are lowercase only (`True` and
    // `NULL` are identifiers). `=>` and `//` are not operators. A minus sign is its own token, so
    // `-1` is `Minus` then `IntLiteral(1)`. Tabs and a lone carriage return act as spaces between
    // tokens, and CR LF ends a line like LF.
    const Case cases[] = {
        {"", "Eof"},
        {"\n\n# only a comment\n   \n", "Eof"},
        {"x", "Identifier(x) Newline Eof"},
        {"let x = 5\n", "Let Identifier(x) Equal IntLiteral(5) Newline Eof"},
        {"a != b", "Identifier(a) NotEqual Identifier(b) Newline Eof"},
        {"a!=b", "Identifier(a) NotEqual Identifier(b) Newline Eof"},
        {"a->b", "Identifier(a) Arrow Identifier(b) Newline Eof"},
        {"x=-1", "Identifier(x) Equal Minus IntLiteral(1) Newline Eof"},
        {"a => b", "Identifier(a) Equal Greater Identifier(b) Newline Eof"},
        {"a // b", "Identifier(a) Slash Slash Identifier(b) Newline Eof"},
        {"<= >= < > == = : , . ( ) [ ] { } + - * / %",
         "LessEqual GreaterEqual Less Greater EqualEqual Equal Colon Comma Dot LeftParen RightParen "
         "LeftBracket "
         "RightBracket LeftBrace RightBrace Plus Minus Star Slash Percent Newline Eof"},
        {"let fn return if elif else while for in break continue true false and or not include struct extern "
         "null try catch throw",
         "Let Fn Return If Elif Else While For In Break Continue True False And Or Not Include Struct Extern "
         "Null "
         "Try Catch Throw Newline Eof"},
        {"True Null Fn NULL _x x_1 elifx",
         "Identifier(True) Identifier(Null) Identifier(Fn) Identifier(NULL) "
         "Identifier(_x) Identifier(x_1) Identifier(elifx) Newline Eof"},
        // Numbers: no exponent, sign or radix; a point needs a digit after it.
        {"1e3", "IntLiteral(1) Identifier(e3) Newline Eof"},
        {"1.2.3", "FloatLiteral(1.2) Dot IntLiteral(3) Newline Eof"},
        {"1. x", "IntLiteral(1) Dot Identifier(x) Newline Eof"},
        {"1.x", "IntLiteral(1) Dot Identifier(x) Newline Eof"},
        {".5", "Dot IntLiteral(5) Newline Eof"},
        {"007", "IntLiteral(7) Newline Eof"},
        {"t.0", "Identifier(t) Dot IntLiteral(0) Newline Eof"},
        {"2.0 2.50", "FloatLiteral(2) FloatLiteral(2.5) Newline Eof"},
        {"9223372036854775807", "IntLiteral(9223372036854775807) Newline Eof"},
        // Strings.
        {"'a''b'", "StringLiteral(\"a\") StringLiteral(\"b\") Newline Eof"},
        {"\"it's\"", "StringLiteral(\"it's\") Newline Eof"},
        {"'say \"hi\"'", "StringLiteral(\"say \"hi\"\") Newline Eof"},
        {"\"\\\"\\'\" '\\\"\\''", "StringLiteral(\"\"'\") StringLiteral(\"\"'\") Newline Eof"},
        {"\"# not a comment\"", "StringLiteral(\"# not a comment\") Newline Eof"},
        // Layout.
        {"if a:\n    b\nc\n",
         "If Identifier(a) Colon Newline Indent Identifier(b) Newline Dedent Identifier(c) Newline Eof"},
        {"if a:\n    b", "If Identifier(a) Colon Newline Indent Identifier(b) Newline Dedent Eof"},
        {"a\n    b\n        c\nd\n",
         "Identifier(a) Newline Indent Identifier(b) Newline Indent Identifier(c) Newline Dedent Dedent "
         "Identifier(d) Newline Eof"},
        {"  x\n", "Indent Identifier(x) Newline Dedent Eof"},
        {"a\n\n   \n   # c\n\nb\n", "Identifier(a) Newline Identifier(b) Newline Eof"},
        {"a # trailing\nb", "Identifier(a) Newline Identifier(b) Newline Eof"},
        {"a\r\nb\r\n", "Identifier(a) Newline Identifier(b) Newline Eof"},
        {"if a:\r\n    b\r\n\r\nc\r\n",
         "If Identifier(a) Colon Newline Indent Identifier(b) Newline Dedent Identifier(c) Newline Eof"},
        {"a\rb", "Identifier(a) Identifier(b) Newline Eof"},
        {"a\tb", "Identifier(a) Identifier(b) Newline Eof"},
        // The lexer does not track brackets.
        {"x = [1,\n    2]\n",
         "Identifier(x) Equal LeftBracket IntLiteral(1) Comma Newline Indent IntLiteral(2) RightBracket "
         "Newline "
         "Dedent Eof"},
    };
    // `EXPECT_EQ` is non-fatal, so every row runs, and the streamed source names the failing row.
    for (const Case& c : cases) EXPECT_EQ(kinds_of(c.source), c.expected) << "source: " << c.source;
}

TEST(Lexer, Spans) {
    const Case cases[] = {
        {"", "Eof@1:1-1:1"},
        {"# c", "Eof@1:4-1:4"},
        {"\n\n", "Eof@3:1-3:1"},
        {"x", "Identifier@1:1-1:1 Newline@1:2-1:2 Eof@1:2-1:2"},
        {"x\n", "Identifier@1:1-1:1 Newline@1:2-1:2 Eof@2:1-2:1"},
        {"abc = 12.5",
         "Identifier@1:1-1:3 Equal@1:5-1:5 FloatLiteral@1:7-1:10 Newline@1:11-1:11 Eof@1:11-1:11"},
        {"a->b", "Identifier@1:1-1:1 Arrow@1:2-1:3 Identifier@1:4-1:4 Newline@1:5-1:5 Eof@1:5-1:5"},
        {"'hi' x", "StringLiteral@1:1-1:4 Identifier@1:6-1:6 Newline@1:7-1:7 Eof@1:7-1:7"},
        {"x # c\n", "Identifier@1:1-1:1 Newline@1:6-1:6 Eof@2:1-2:1"},
        // Non-ASCII characters count one column each, in strings and comments.
        {"\"\xC3\xA9\xE2\x82\xAC\" x # \xF0\x9F\x98\x80",
         "StringLiteral@1:1-1:4 Identifier@1:6-1:6 Newline@1:11-1:11 Eof@1:11-1:11"},
        {"\"\t\" x", "StringLiteral@1:1-1:3 Identifier@1:5-1:5 Newline@1:6-1:6 Eof@1:6-1:6"},
        // Block ending at end of source: NEWLINE and DEDENTs all at the end position.
        {"a\n  b\n    c",
         "Identifier@1:1-1:1 Newline@1:2-1:2 Indent@2:1-2:2 Identifier@2:3-2:3 Newline@2:4-2:4 "
         "Indent@3:1-3:4 "
         "Identifier@3:5-3:5 Newline@3:6-3:6 Dedent@3:6-3:6 Dedent@3:6-3:6 Eof@3:6-3:6"},
        {"a\n    b\nc",
         "Identifier@1:1-1:1 Newline@1:2-1:2 Indent@2:1-2:4 Identifier@2:5-2:5 Newline@2:6-2:6 "
         "Dedent@3:1-3:1 "
         "Identifier@3:1-3:1 Newline@3:2-3:2 Eof@3:2-3:2"},
        {"a\n    b\n        c\n  \nd",
         "Identifier@1:1-1:1 Newline@1:2-1:2 Indent@2:1-2:4 Identifier@2:5-2:5 Newline@2:6-2:6 "
         "Indent@3:1-3:8 "
         "Identifier@3:9-3:9 Newline@3:10-3:10 Dedent@5:1-5:1 Dedent@5:1-5:1 Identifier@5:1-5:1 "
         "Newline@5:2-5:2 "
         "Eof@5:2-5:2"},
        {"a\n    b\n        c\n    d",
         "Identifier@1:1-1:1 Newline@1:2-1:2 Indent@2:1-2:4 Identifier@2:5-2:5 Newline@2:6-2:6 "
         "Indent@3:1-3:8 "
         "Identifier@3:9-3:9 Newline@3:10-3:10 Dedent@4:1-4:4 Identifier@4:5-4:5 Newline@4:6-4:6 "
         "Dedent@4:6-4:6 "
         "Eof@4:6-4:6"},
    };
    // Each row is independent; a failure prints the source that produced it.
    for (const Case& c : cases) EXPECT_EQ(spans_of(c.source), c.expected) << "source: " << c.source;
}

TEST(Lexer, Errors) {
    // Lexing stops at the first error, which is reported at a line and column. Unterminated
    // strings point at the opening quote (1:5 in `x = 'abc`). Escape errors point at the character
    // after the backslash: in `'\x'` that is column 3, and in `x = 'ab\` it is column 9, one past
    // the end. `9223372036854775808` is one more than the largest `int64_t`, so it fails at the
    // start of the literal. A tab is reported at its own column (2:3 after two spaces).
    const Case cases[] = {
        {"a ; b", "Lexer error at 1:3: Unexpected character: ';'"},
        {"x = 1 & 2", "Lexer error at 1:7: Unexpected character: '&'"},
        {"a && b", "Lexer error at 1:3: Unexpected character: '&'"},
        {"@", "Lexer error at 1:1: Unexpected character: '@'"},
        {"a\\b", "Lexer error at 1:2: Unexpected character: '\\'"},
        // Control characters are quoted escaped, so a message cannot steer a terminal.
        {"x\fy", "Lexer error at 1:2: Unexpected character: '\\u000c'"},
        {"print(1)\nlet x = 1 \x1b 2", "Lexer error at 2:11: Unexpected character: '\\u001b'"},
        {"x \xC2\x9B", "Lexer error at 1:3: Unexpected character: '\\u009b'"},
        {"\xC3\xA9t\xC3\xA9", "Lexer error at 1:1: Unexpected character: '\xC3\xA9'"},
        {"'\xC3\xA9' \xE2\x82\xAC", "Lexer error at 1:5: Unexpected character: '\xE2\x82\xAC'"},
        // Invalid UTF-8 outside strings reads as U+FFFD.
        {"x \xFF", "Lexer error at 1:3: Unexpected character: '\xEF\xBF\xBD'"},
        {"x \xE2\x82", "Lexer error at 1:3: Unexpected character: '\xEF\xBF\xBD'"},
        {"!a", "Lexer error at 1:1: Unexpected character '!'; did you mean '!=' or 'not'?"},
        {"a !", "Lexer error at 1:3: Unexpected character '!'; did you mean '!=' or 'not'?"},
        {"\tx", "Lexer error at 1:1: Tabs are not permitted in indentation; use spaces"},
        {"a\n  \tb", "Lexer error at 2:3: Tabs are not permitted in indentation; use spaces"},
        {"a\n \t\nb", "Lexer error at 2:2: Tabs are not permitted in indentation; use spaces"},
        {"a\n\t# comment\n", "Lexer error at 2:1: Tabs are not permitted in indentation; use spaces"},
        {"a\n    b\n        c\n  d\n",
         "Lexer error at 4:1: Inconsistent dedent: indentation of 2 spaces does not match any outer level"},
        {"x = \"abc\ny\"", "Lexer error at 1:5: Unterminated string literal before newline"},
        {"x = 'abc", "Lexer error at 1:5: Unterminated string literal at end of file"},
        {"x = '", "Lexer error at 1:5: Unterminated string literal at end of file"},
        {"x = 'ab\\", "Lexer error at 1:9: Unterminated escape sequence in string literal"},
        {"'\\x'", "Lexer error at 1:3: Unknown escape sequence '\\x' in string literal"},
        {"'\xC3\xA9\\\xC3\xA9'",
         "Lexer error at 1:4: Unknown escape sequence '\\\xC3\xA9' in string literal"},
        {"'abc\\\ndef'", "Lexer error at 1:6: Unknown escape sequence '\\\\u000a' in string literal"},
        {"'a\\\x1b[2J'", "Lexer error at 1:4: Unknown escape sequence '\\\\u001b' in string literal"},
        {"9223372036854775808",
         "Lexer error at 1:1: Invalid integer literal '9223372036854775808': number too large to fit in "
         "target "
         "type"},
        {"x = 99999999999999999999999",
         "Lexer error at 1:5: Invalid integer literal '99999999999999999999999': number too large to fit in "
         "target type"},
    };
    // Same row-by-row check, through `error_of`.
    for (const Case& c : cases) EXPECT_EQ(error_of(c.source), c.expected) << "source: " << c.source;
}

// `text` holds the decoded value, not the source spelling. The escapes `\n`, `\t`, `\r` and `\\`
// become single characters, and a raw carriage return inside quotes is kept as it is. The three
// strings plus `Newline` and `Eof` make five tokens.
TEST(Lexer, StringValuesAreDecoded) {
    const auto tokens = lex("'a\\nb\\tc\\rd\\\\e' \"\xC3\xA9\r\" '\xFF'");
    ASSERT_EQ(tokens.size(), 5u);
    EXPECT_EQ(tokens[0].text, "a\nb\tc\rd\\e");
    EXPECT_EQ(tokens[1].text, "\xC3\xA9\r");
    // An invalid byte inside a string becomes U+FFFD, so values are always valid UTF-8.
    EXPECT_EQ(tokens[2].text, "\xEF\xBF\xBD");
}

// Floats never raise range errors, unlike integers. 400 nines then `.0` becomes infinity, and 400
// zeros before the 1 (about 1e-401) rounds to 0.0. A point followed by 323 zeros and a 5 is
// 5e-324, which rounds to the smallest denormal. Five floats plus `Newline` and `Eof` give seven
// tokens.
TEST(Lexer, FloatRange) {
    const auto tokens = lex("1.5 " + std::string(400, '9') + ".0 0." + std::string(400, '0') + "1 0." +
                            std::string(323, '0') + "5 0.1");
    ASSERT_EQ(tokens.size(), 7u);
    EXPECT_EQ(tokens[0].float_value, 1.5);
    EXPECT_TRUE(std::isinf(tokens[1].float_value));
    EXPECT_EQ(tokens[1].to_string(), "inf");
    EXPECT_EQ(tokens[2].float_value, 0.0);
    EXPECT_EQ(tokens[3].float_value, std::numeric_limits<double>::denorm_min());
    EXPECT_EQ(tokens[4].float_value, 0.1);
}

// The last literal has more digits than `int64_t` max, yet parses to 1. This shows that leading
// zeros do not count toward the overflow check.
TEST(Lexer, IntegerPayloads) {
    const auto tokens = lex("0 42 9223372036854775807 0000000000000000000000001");
    ASSERT_EQ(tokens.size(), 6u);
    EXPECT_EQ(tokens[0].int_value, 0);
    EXPECT_EQ(tokens[1].int_value, 42);
    EXPECT_EQ(tokens[2].int_value, std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(tokens[3].int_value, 1);
}

// The length argument keeps the embedded NUL, which a plain C-string literal would cut off. The
// NUL is then reported escaped at 1:2.
TEST(Lexer, NulByteIsUnexpected) {
    EXPECT_EQ(error_of(std::string("a\0b", 3)),
              "Lexer error at 1:2: Unexpected character: '\\u0000'");
}

TEST(Lexer, DeepIndentation) {
    std::string source;
    for (int i = 0; i < 2000; ++i) source += std::string(static_cast<std::size_t>(i), ' ') + "x\n";
    // `lex` returns empty on failure, so the `ASSERT_FALSE` below stops the test before `back()`
    // is called on an empty vector.
    const auto tokens = lex(source);
    ASSERT_FALSE(tokens.empty());
    std::size_t indents = 0, dedents = 0;
    for (const Token& t : tokens) {
        indents += t.is(TokenType::Indent);
        dedents += t.is(TokenType::Dedent);
    }
    EXPECT_EQ(indents, 1999u);
    EXPECT_EQ(dedents, 1999u);
    EXPECT_TRUE(tokens.back().is(TokenType::Eof));
}

TEST(Lexer, CommentsAreReportedWithTheirPlaces) {
    // Comments do not change the token stream, as the `kinds` comparison shows. The `#` inside the
    // string literal is not a comment, so there are three. The second comment starts at column 8
    // and ends at 16, with its final non-ASCII character counting as one column. The bare `#` on a
    // comment-only line at column 5 does not open a block.
    const std::string source = "# top\nx = 1  # after \xC3\xA9\r\nif x:\n    #\n    y = \"# not\"\n";
    auto result = Lexer(source).tokenize_with_comments();
    ASSERT_TRUE(result.ok());
    EXPECT_EQ(kinds(result->tokens), kinds(lex(source)));
    ASSERT_EQ(result->comments.size(), 3u);
    EXPECT_EQ(result->comments[0].text, "# top");
    EXPECT_EQ(result->comments[0].span, (Span{1, 1, 1, 5}));
    // The carriage return of a CR LF line end is not part of the text.
    EXPECT_EQ(result->comments[1].text, "# after \xC3\xA9");
    EXPECT_EQ(result->comments[1].span, (Span{2, 8, 2, 16}));
    EXPECT_EQ(result->comments[2].text, "#");
    EXPECT_EQ(result->comments[2].span, (Span{4, 5, 4, 5}));
}

}  // namespace
}  // namespace orlith
