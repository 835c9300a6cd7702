// Token kinds, tokens and their text forms (quoted by parse errors).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "lexer/span.h"

namespace orlith {

// X(kind, text form). The order is the kind's number. Keywords come first
// and their text form is also their source spelling. The text forms of the
// four payload kinds are placeholders; Token::to_string prints the payload.
#define ORLITH_TOKEN_TYPES(X)     \
    X(Let, "let")                 \
    X(Fn, "fn")                   \
    X(Return, "return")           \
    X(If, "if")                   \
    X(Elif, "elif")               \
    X(Else, "else")               \
    X(While, "while")             \
    X(For, "for")                 \
    X(In, "in")                   \
    X(Break, "break")             \
    X(Continue, "continue")       \
    X(True, "true")               \
    X(False, "false")             \
    X(And, "and")                 \
    X(Or, "or")                   \
    X(Not, "not")                 \
    X(Include, "include")         \
    X(Struct, "struct")           \
    X(Extern, "extern")           \
    X(Null, "null")               \
    X(Try, "try")                 \
    X(Catch, "catch")             \
    X(Throw, "throw")             \
    X(IntLiteral, "<int>")        \
    X(FloatLiteral, "<float>")    \
    X(StringLiteral, "<string>")  \
    X(Identifier, "<identifier>") \
    X(Plus, "+")                  \
    X(Minus, "-")                 \
    X(Star, "*")                  \
    X(Slash, "/")                 \
    X(Percent, "%")               \
    X(EqualEqual, "==")           \
    X(NotEqual, "!=")             \
    X(Less, "<")                  \
    X(LessEqual, "<=")            \
    X(Greater, ">")               \
    X(GreaterEqual, ">=")         \
    X(Equal, "=")                 \
    X(Colon, ":")                 \
    X(Arrow, "->")                \
    X(Comma, ",")                 \
    X(Dot, ".")                   \
    X(LeftParen, "(")             \
    X(RightParen, ")")            \
    X(LeftBracket, "[")           \
    X(RightBracket, "]")          \
    X(LeftBrace, "{")             \
    X(RightBrace, "}")            \
    X(Newline, "<newline>")       \
    X(Indent, "<indent>")         \
    X(Dedent, "<dedent>")         \
    X(Eof, "<eof>")

enum class TokenType : std::uint8_t {
#define ORLITH_TOKEN_ENUM(kind, text) kind,
    ORLITH_TOKEN_TYPES(ORLITH_TOKEN_ENUM)
#undef ORLITH_TOKEN_ENUM
};

inline constexpr int kTokenTypeCount = static_cast<int>(TokenType::Eof) + 1;
inline constexpr int kKeywordCount = static_cast<int>(TokenType::Throw) + 1;

namespace lexer {

// The fixed text form of a kind ("let", "==", "<newline>", ...). For the
// payload kinds this is a placeholder; use Token::to_string for those.
std::string_view token_type_name(TokenType type);

// The enum name of a kind ("LeftParen"), for test output and debugging.
std::string_view token_type_debug_name(TokenType type);

}  // namespace lexer

// A token: its kind, its range and, for the four payload kinds, the payload.
// `text` holds an Identifier's name or a StringLiteral's decoded value.
struct Token {
    TokenType token_type = TokenType::Eof;
    Span span;
    std::string text;
    std::int64_t int_value = 0;
    double float_value = 0.0;

    // The text form quoted by parse errors: the keyword or operator, the
    // integer in decimal, the float as Orlith displays a Float, a string between
    // double quotes, an identifier's name, or "<newline>" and the like.
    std::string to_string() const;

    // Kind equality that also compares payloads for the four payload kinds
    // (floats numerically). Spans are not compared.
    bool same_type(const Token& other) const;

    bool is(TokenType type) const { return token_type == type; }
};

}  // namespace orlith
