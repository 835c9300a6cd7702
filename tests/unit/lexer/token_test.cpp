/*
 * Tests `Token`'s text forms, the shortest-without-exponent output of `float_text`, the fixed
 * numbering of `TokenType`, payload-aware `same_type`, and the text forms of `Span` and
 * `LexError`. `make` builds a token with an empty span, empty text and zero payloads, so each
 * check sets only the field it looks at.
 */
#include "lexer/token.h"

#include <gtest/gtest.h>

#include <limits>

#include "common/float_text.h"
#include "lexer/lexer.h"

namespace orlith {
namespace {

// The aggregate fields are in order: type, span, text, integer payload, float payload.
Token make(TokenType type) { return Token{type, Span{}, {}, 0, 0.0}; }

TEST(Token, TextForms) {
    EXPECT_EQ(make(TokenType::Let).to_string(), "let");
    EXPECT_EQ(make(TokenType::Throw).to_string(), "throw");
    EXPECT_EQ(make(TokenType::NotEqual).to_string(), "!=");
    EXPECT_EQ(make(TokenType::Arrow).to_string(), "->");
    EXPECT_EQ(make(TokenType::Newline).to_string(), "<newline>");
    EXPECT_EQ(make(TokenType::Indent).to_string(), "<indent>");
    EXPECT_EQ(make(TokenType::Dedent).to_string(), "<dedent>");
    EXPECT_EQ(make(TokenType::Eof).to_string(), "<eof>");

    // Integer tokens print their stored value, so a negative payload set directly prints with its
    // sign, even though the lexer itself never produces one.
    Token i = make(TokenType::IntLiteral);
    i.int_value = -42;
    EXPECT_EQ(i.to_string(), "-42");
    Token s = make(TokenType::StringLiteral);
    s.text = "a\"b";
    EXPECT_EQ(s.to_string(), "\"a\"b\"");
    Token id = make(TokenType::Identifier);
    id.text = "name";
    EXPECT_EQ(id.to_string(), "name");
}

// Values print without an exponent: 1e21 is spelled out as 22 characters and 1e-7 as 0.0000001.
// Whole values drop the point (2.0 gives `2`).
TEST(Token, FloatTextIsShortestWithoutExponent) {
    struct {
        double value;
        const char* text;
    } cases[] = {
        {1.5, "1.5"},
        {2.0, "2"},
        {0.1, "0.1"},
        {0.0, "0"},
        {1e21, "1000000000000000000000"},
        {1e-7, "0.0000001"},
        {std::numeric_limits<double>::infinity(), "inf"},
    };
    for (const auto& c : cases) EXPECT_EQ(float_text(c.value), c.text);
    // The largest double prints as a plain 309-character integer, showing there is no exponent
    // even at the top of the range.
    EXPECT_EQ(float_text(std::numeric_limits<double>::max()).size(), 309u);
}

// Pins the enum's numeric layout. The 23 keywords take values 0 through 22, `IntLiteral` follows
// at 23, `Plus` is at 27, `Newline` at 49, and there are 53 kinds in all. Inserting or reordering
// a kind means updating these numbers.
TEST(Token, KindCountAndOrder) {
    EXPECT_EQ(kTokenTypeCount, 53);
    EXPECT_EQ(kKeywordCount, 23);
    EXPECT_EQ(static_cast<int>(TokenType::IntLiteral), 23);
    EXPECT_EQ(static_cast<int>(TokenType::Plus), 27);
    EXPECT_EQ(static_cast<int>(TokenType::Newline), 49);
}

// `same_type` compares the kind and the payload but not the span. Float payloads compare as
// doubles, so 0.0 and -0.0 count as the same.
TEST(Token, SameTypeComparesPayloads) {
    Token a = make(TokenType::IntLiteral), b = make(TokenType::IntLiteral);
    a.int_value = 1;
    b.int_value = 1;
    EXPECT_TRUE(a.same_type(b));
    b.int_value = 2;
    EXPECT_FALSE(a.same_type(b));
    Token f = make(TokenType::FloatLiteral), g = make(TokenType::FloatLiteral);
    f.float_value = 0.0;
    g.float_value = -0.0;
    EXPECT_TRUE(f.same_type(g));
    Token x = make(TokenType::Identifier), y = make(TokenType::Identifier);
    x.text = "x";
    y.text = "y";
    EXPECT_FALSE(x.same_type(y));
    Token p = make(TokenType::Plus), q = make(TokenType::Plus);
    p.span = Span{1, 1, 1, 1};
    q.span = Span{2, 2, 2, 2};
    EXPECT_TRUE(p.same_type(q));
    EXPECT_FALSE(p.same_type(make(TokenType::Minus)));
}

TEST(Span, TextForm) {
    EXPECT_EQ((Span{3, 1, 3, 3}).to_string(), "3:1-3:3");
    // `covering` takes the start of the first span and the end of the second.
    EXPECT_EQ(Span::covering(Span{1, 2, 1, 4}, Span{5, 6, 7, 8}), (Span{1, 2, 7, 8}));
}

// The message is prefixed with the 1-based line and column in the same form as `Error` test
// expectations.
TEST(LexError, TextForm) { EXPECT_EQ((LexError{"Boom", 4, 7}).to_string(), "Lexer error at 4:7: Boom"); }

}  // namespace
}  // namespace orlith
