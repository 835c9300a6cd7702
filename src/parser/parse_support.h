// Helpers shared by the parser's source files (not part of the public API).
#pragma once

#include <string>
#include <string_view>

#include "parser/parser.h"

// Evaluates a ParseResult-returning expression; on error returns the error
// from the enclosing function, else binds the value to `var`.
#define ORLITH_PARSE_TRY(var, expr)                                 \
    auto var##_result = (expr);                                     \
    if (!var##_result) return ::orlith::err(std::move(var##_result).error()); \
    auto var = std::move(var##_result).value()

// Same for a Result<void, ParseError> or a result whose value is not needed.
#define ORLITH_PARSE_CHECK(expr)                                            \
    do {                                                                    \
        auto check_result_ = (expr);                                        \
        if (!check_result_) return ::orlith::err(std::move(check_result_).error()); \
    } while (0)

namespace orlith::parser {

// "{what}, found '{token}'" at the token's span: the shape of almost every
// parse error.
inline ParseError expected(std::string_view what, const Token& found) {
    std::string message(what);
    message += ", found '";
    message += found.to_string();
    message += "'";
    return ParseError{std::move(message), found.span};
}

}  // namespace orlith::parser
