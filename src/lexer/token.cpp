/*
 * Builds two tables of token kinds from the one X-macro list: their text forms and their enum
 * names. Both are indexed by a kind's number. Tokens get a text form in which the four payload
 * kinds print their payload and every other kind prints its fixed text. Token comparison also
 * compares the payload of those four kinds.
 */
#include "lexer/token.h"

#include <array>

#include "common/float_text.h"

namespace orlith {

namespace lexer {

namespace {

// Element i is the text form of kind i, because the macro expands in the same declaration order as
// the enum.
constexpr std::array<std::string_view, kTokenTypeCount> kNames = {
#define ORLITH_TOKEN_NAME(kind, text) text,
    ORLITH_TOKEN_TYPES(ORLITH_TOKEN_NAME)
#undef ORLITH_TOKEN_NAME
};

// The # operator turns each kind into a string, so LeftParen gives "LeftParen".
constexpr std::array<std::string_view, kTokenTypeCount> kDebugNames = {
#define ORLITH_TOKEN_DEBUG_NAME(kind, text) #kind,
    ORLITH_TOKEN_TYPES(ORLITH_TOKEN_DEBUG_NAME)
#undef ORLITH_TOKEN_DEBUG_NAME
};

}  // namespace

// Indexing by the enum's number stays in range for every declared kind, because both tables have
// kTokenTypeCount entries.
std::string_view token_type_name(TokenType type) { return kNames[static_cast<std::size_t>(type)]; }

std::string_view token_type_debug_name(TokenType type) { return kDebugNames[static_cast<std::size_t>(type)]; }

}  // namespace lexer

std::string Token::to_string() const {
    switch (token_type) {
        case TokenType::IntLiteral:
            return std::to_string(int_value);
        case TokenType::FloatLiteral:
            return float_text(float_value);
        case TokenType::StringLiteral:
            // The decoded value goes between quotes as it is, with no escapes put back.
            return "\"" + text + "\"";
        case TokenType::Identifier:
            return text;
        default:
            return std::string(lexer::token_type_name(token_type));
    }
}

bool Token::same_type(const Token& other) const {
    if (token_type != other.token_type) return false;
    switch (token_type) {
        case TokenType::IntLiteral:
            return int_value == other.int_value;
        case TokenType::FloatLiteral:
            // This is a numeric comparison, so 0.0 and -0.0 match, and a NaN payload never
            // matches, not even itself.
            return float_value == other.float_value;
        case TokenType::StringLiteral:
        case TokenType::Identifier:
            return text == other.text;
        default:
            return true;
    }
}

}  // namespace orlith
