// Type annotations: `Name`, `Name[Arg, ...]`, `[Elem]` and `(A, B)`.
#include "parser/grammar.h"

namespace orlith::parser {

// Each call counts one level toward Parser::kMaxNesting: `[[Int]]` uses three levels. A tuple loop
// that starts at ')' allows `()` with no arguments, and it also accepts a trailing comma, so
// `(Int,)` has one argument.
bool Grammar::type_annotation(TypeAnnotation& out) {
    Nesting nesting(p_);
    if (!enter_nesting()) return false;
    Span close;

    if (p_.check(TokenType::LeftParen)) {
        const Span open = p_.advance().span;
        out.name = "Tuple";
        while (!p_.check(TokenType::RightParen)) {
            if (!type_annotation(out.args.emplace_back())) return false;
            if (!p_.check(TokenType::Comma)) break;
            p_.advance();
        }
        if (!expect(TokenType::RightParen, "Expected ')' after tuple type arguments", &close)) return false;
        out.span = Span::covering(open, close);
        return true;
    }

    if (p_.check(TokenType::LeftBracket)) {
        const Span open = p_.advance().span;
        // The list form `[T]` takes exactly one element type, so `[A, B]` fails at the comma with
        // the missing ']' error.
        out.name = "List";
        if (!type_annotation(out.args.emplace_back()) ||
            !expect(TokenType::RightBracket, "Expected ']' after array type", &close)) {
            return false;
        }
        out.span = Span::covering(open, close);
        return true;
    }

    // The name is consumed before it is checked, so the error reports the offending token.
    const Token& name = p_.advance();
    if (!name.is(TokenType::Identifier)) return fail_expected("Expected type name", name);
    out.name = name.text;
    out.span = name.span;
    if (!p_.check(TokenType::LeftBracket)) return true;
    p_.advance();
    // Generic arguments need at least one type. A comma must be followed by another type, so
    // `Map[K,]` fails where `(A,)` would not.
    for (;;) {
        if (!type_annotation(out.args.emplace_back())) return false;
        if (!p_.check(TokenType::Comma)) break;
        p_.advance();
    }
    if (!expect(TokenType::RightBracket, "Expected ']' after generic type arguments", &close)) return false;
    out.span = Span::covering(name.span, close);
    return true;
}

}  // namespace orlith::parser
