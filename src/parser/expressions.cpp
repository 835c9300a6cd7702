// Expressions: precedence climbing over one binding-power table.
#include "parser/parse_support.h"

namespace orlith {

namespace {

constexpr std::uint8_t kUnaryPower = 7;

struct InfixInfo {
    std::uint8_t power;
    BinaryOp op;  // meaningful only for binary operators
};

// Binding power of the token as an infix operator; 0 ends an expression.
InfixInfo infix_info(TokenType type) {
    switch (type) {
        case TokenType::Or: return {1, BinaryOp::Or};
        case TokenType::And: return {2, BinaryOp::And};
        case TokenType::EqualEqual: return {3, BinaryOp::Eq};
        case TokenType::NotEqual: return {3, BinaryOp::NotEq};
        case TokenType::Less: return {4, BinaryOp::Lt};
        case TokenType::LessEqual: return {4, BinaryOp::LtEq};
        case TokenType::Greater: return {4, BinaryOp::Gt};
        case TokenType::GreaterEqual: return {4, BinaryOp::GtEq};
        case TokenType::Plus: return {5, BinaryOp::Add};
        case TokenType::Minus: return {5, BinaryOp::Sub};
        case TokenType::Star: return {6, BinaryOp::Mul};
        case TokenType::Slash: return {6, BinaryOp::Div};
        case TokenType::Percent: return {6, BinaryOp::Mod};
        case TokenType::LeftParen:
        case TokenType::LeftBracket: return {8, BinaryOp::Add};
        case TokenType::Dot: return {9, BinaryOp::Add};
        default: return {0, BinaryOp::Add};
    }
}

Expr literal(Literal value, const Span& span) { return Expr{std::move(value), span}; }

}  // namespace

ParseResult<Expr> Parser::parse_expr(std::uint8_t min_binding_power) {
    NestingGuard guard(*this);
    ORLITH_PARSE_CHECK(enter_nesting());
    ORLITH_PARSE_TRY(left, parse_prefix());
    while (pos_ < tokens_.size()) {
        const std::uint8_t power = infix_info(current_token().token_type).power;
        if (power == 0 || power <= min_binding_power) break;
        // Each operator applied makes the tree one level deeper on the left,
        // so a long chain counts as deep nesting too.
        ORLITH_PARSE_CHECK(enter_nesting());
        ORLITH_PARSE_TRY(combined, parse_infix(std::move(left)));
        left = std::move(combined);
    }
    return left;
}

ParseResult<Expr> Parser::parse_prefix() {
    const Token& token = advance();
    switch (token.token_type) {
        case TokenType::True: return literal(Literal::make_bool(true), token.span);
        case TokenType::False: return literal(Literal::make_bool(false), token.span);
        case TokenType::Null: return literal(Literal::make_null(), token.span);
        case TokenType::IntLiteral: return literal(Literal::make_int(token.int_value), token.span);
        case TokenType::FloatLiteral: return literal(Literal::make_float(token.float_value), token.span);
        case TokenType::StringLiteral: return literal(Literal::make_string(token.text), token.span);
        case TokenType::Identifier: return Expr{IdentifierExpr{token.text}, token.span};
        case TokenType::Not:
        case TokenType::Minus: {
            const UnaryOp op = token.is(TokenType::Not) ? UnaryOp::Not : UnaryOp::Neg;
            const Span start = token.span;
            ORLITH_PARSE_TRY(operand, parse_expr(kUnaryPower));
            const Span span = Span::covering(start, operand.span);
            return Expr{UnaryExpr{op, make_expr(std::move(operand))}, span};
        }
        case TokenType::LeftParen: return parse_parenthesized(token);
        case TokenType::LeftBracket: return parse_list(token);
        case TokenType::LeftBrace: return parse_map(token);
        default: return err(parser::expected("Expected expression", token));
    }
}

ParseResult<Expr> Parser::parse_infix(Expr left) {
    const Token& op_token = advance();
    const Span start = left.span;
    switch (op_token.token_type) {
        case TokenType::Dot: {
            const Token& field = advance();
            std::string name;
            if (field.is(TokenType::Identifier)) {
                name = field.text;
            } else if (field.is(TokenType::IntLiteral)) {
                name = std::to_string(field.int_value);
            } else {
                return err(parser::expected("Expected field name or tuple index after '.'", field));
            }
            return Expr{MemberExpr{make_expr(std::move(left)), std::move(name)}, Span::covering(start, field.span)};
        }
        case TokenType::LeftParen: {
            std::vector<Expr> args;
            if (!check(TokenType::RightParen)) {
                for (;;) {
                    ORLITH_PARSE_TRY(arg, parse_expr(0));
                    args.push_back(std::move(arg));
                    if (!check(TokenType::Comma)) break;
                    advance();
                }
            }
            ORLITH_PARSE_TRY(close, consume(TokenType::RightParen, "Expected ')' after argument list"));
            return Expr{CallExpr{make_expr(std::move(left)), std::move(args)}, Span::covering(start, close.span)};
        }
        case TokenType::LeftBracket: {
            ORLITH_PARSE_TRY(index, parse_expr(0));
            ORLITH_PARSE_TRY(close, consume(TokenType::RightBracket, "Expected ']' after index"));
            return Expr{IndexExpr{make_expr(std::move(left)), make_expr(std::move(index))},
                        Span::covering(start, close.span)};
        }
        default: {
            const InfixInfo info = infix_info(op_token.token_type);
            if (info.power == 0 || info.power >= 8) {
                return err(ParseError{"Token '" + op_token.to_string() + "' is not a binary operator", op_token.span});
            }
            ORLITH_PARSE_TRY(right, parse_expr(info.power));
            const Span span = Span::covering(start, right.span);
            return Expr{BinaryExpr{make_expr(std::move(left)), info.op, make_expr(std::move(right))}, span};
        }
    }
}

// After "(": the empty tuple, a grouping, or a tuple (a trailing comma makes
// a one-element tuple). Line ends are allowed between the parts.
ParseResult<Expr> Parser::parse_parenthesized(const Token& open) {
    const Span start = open.span;
    skip_newlines();
    if (check(TokenType::RightParen)) {
        const Span close = advance().span;
        return Expr{TupleExpr{}, Span::covering(start, close)};
    }
    ORLITH_PARSE_TRY(first, parse_expr(0));
    skip_newlines();
    if (!check(TokenType::Comma)) {
        ORLITH_PARSE_TRY(close, consume(TokenType::RightParen, "Expected ')' after expression"));
        return Expr{GroupingExpr{make_expr(std::move(first))}, Span::covering(start, close.span)};
    }
    advance();
    skip_newlines();
    std::vector<Expr> elements;
    elements.push_back(std::move(first));
    while (!check(TokenType::RightParen)) {
        skip_newlines();
        ORLITH_PARSE_TRY(element, parse_expr(0));
        elements.push_back(std::move(element));
        skip_newlines();
        if (!check(TokenType::Comma)) break;
        advance();
        skip_newlines();
    }
    ORLITH_PARSE_TRY(close, consume(TokenType::RightParen, "Expected ')' after tuple elements"));
    return Expr{TupleExpr{std::move(elements)}, Span::covering(start, close.span)};
}

ParseResult<Expr> Parser::parse_list(const Token& open) {
    const Span start = open.span;
    std::vector<Expr> elements;
    skip_newlines();
    if (!check(TokenType::RightBracket)) {
        for (;;) {
            skip_newlines();
            ORLITH_PARSE_TRY(element, parse_expr(0));
            elements.push_back(std::move(element));
            skip_newlines();
            if (!check(TokenType::Comma)) break;
            advance();
            skip_newlines();
            if (check(TokenType::RightBracket)) break;
        }
    }
    ORLITH_PARSE_TRY(close, consume(TokenType::RightBracket, "Expected ']' after array elements"));
    return Expr{ListExpr{std::move(elements)}, Span::covering(start, close.span)};
}

ParseResult<Expr> Parser::parse_map(const Token& open) {
    const Span start = open.span;
    std::vector<MapEntry> entries;
    skip_newlines();
    if (!check(TokenType::RightBrace)) {
        for (;;) {
            skip_newlines();
            ORLITH_PARSE_TRY(key, parse_expr(0));
            ORLITH_PARSE_CHECK(consume(TokenType::Colon, "Expected ':' after map key"));
            skip_newlines();
            ORLITH_PARSE_TRY(value, parse_expr(0));
            const Span span = Span::covering(key.span, value.span);
            entries.push_back(MapEntry{std::move(key), std::move(value), span});
            skip_newlines();
            if (!check(TokenType::Comma)) break;
            advance();
            skip_newlines();
            if (check(TokenType::RightBrace)) break;
        }
    }
    ORLITH_PARSE_TRY(close, consume(TokenType::RightBrace, "Expected '}' after map entries"));
    return Expr{MapExpr{std::move(entries)}, Span::covering(start, close.span)};
}

}  // namespace orlith
