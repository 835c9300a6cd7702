// Type annotations: `Name`, `Name[Arg, ...]`, `[Elem]` and `(A, B)`.
#include "parser/parse_support.h"

namespace orlith {

ParseResult<TypeAnnotation> Parser::parse_type_annotation() {
    NestingGuard guard(*this);
    ORLITH_PARSE_CHECK(enter_nesting());

    if (check(TokenType::LeftParen)) {
        const Span start = advance().span;
        std::vector<TypeAnnotation> elements;
        while (!check(TokenType::RightParen)) {
            ORLITH_PARSE_TRY(element, parse_type_annotation());
            elements.push_back(std::move(element));
            if (!check(TokenType::Comma)) break;
            advance();
        }
        ORLITH_PARSE_TRY(close, consume(TokenType::RightParen, "Expected ')' after tuple type arguments"));
        return TypeAnnotation{"Tuple", std::move(elements), Span::covering(start, close.span)};
    }

    if (check(TokenType::LeftBracket)) {
        const Span start = advance().span;
        ORLITH_PARSE_TRY(element, parse_type_annotation());
        ORLITH_PARSE_TRY(close, consume(TokenType::RightBracket, "Expected ']' after array type"));
        std::vector<TypeAnnotation> args;
        args.push_back(std::move(element));
        return TypeAnnotation{"List", std::move(args), Span::covering(start, close.span)};
    }

    const Token& name = advance();
    if (!name.is(TokenType::Identifier)) return err(parser::expected("Expected type name", name));
    if (!check(TokenType::LeftBracket)) return TypeAnnotation{name.text, {}, name.span};
    advance();
    std::vector<TypeAnnotation> args;
    for (;;) {
        ORLITH_PARSE_TRY(arg, parse_type_annotation());
        args.push_back(std::move(arg));
        if (!check(TokenType::Comma)) break;
        advance();
    }
    ORLITH_PARSE_TRY(close, consume(TokenType::RightBracket, "Expected ']' after generic type arguments"));
    return TypeAnnotation{name.text, std::move(args), Span::covering(name.span, close.span)};
}

}  // namespace orlith
