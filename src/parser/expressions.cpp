// Expressions: precedence climbing over one binding-power table.
#include "parser/grammar.h"
#include "platform/utf8.h"

namespace orlith::parser {

namespace {

// Unary operands parse at 7: above every binary level (1 to 6) and below call, index (8) and
// member access (9). So -a*b parses as (-a)*b, while -a.b and -f(x) parse as -(a.b) and -(f(x)).
constexpr std::uint8_t kUnaryPower = 7;
constexpr std::uint8_t kPostfixPower = 8;

// op is read only for powers 1 to 6. The call, index and dot entries carry Add, but infix handles
// those tokens in their own cases.
struct InfixInfo {
    std::uint8_t power;
    BinaryOp op;  // meaningful only for binary operators
};

// Binding power of the token as an infix operator; 0 ends an expression.
InfixInfo infix_info(TokenType type) {
    // Higher numbers bind tighter: or, and, equality, comparison, additive, multiplicative, then
    // postfix and dot. Operators on the same level share a number, so a mix such as a < b > c
    // groups left to right.
    switch (type) {
        case TokenType::Or:
            return {1, BinaryOp::Or};
        case TokenType::And:
            return {2, BinaryOp::And};
        case TokenType::EqualEqual:
            return {3, BinaryOp::Eq};
        case TokenType::NotEqual:
            return {3, BinaryOp::NotEq};
        case TokenType::Less:
            return {4, BinaryOp::Lt};
        case TokenType::LessEqual:
            return {4, BinaryOp::LtEq};
        case TokenType::Greater:
            return {4, BinaryOp::Gt};
        case TokenType::GreaterEqual:
            return {4, BinaryOp::GtEq};
        case TokenType::Plus:
            return {5, BinaryOp::Add};
        case TokenType::Minus:
            return {5, BinaryOp::Sub};
        case TokenType::Star:
            return {6, BinaryOp::Mul};
        case TokenType::Slash:
            return {6, BinaryOp::Div};
        case TokenType::Percent:
            return {6, BinaryOp::Mod};
        case TokenType::LeftParen:
        case TokenType::LeftBracket:
            return {kPostfixPower, BinaryOp::Add};
        case TokenType::Dot:
            return {9, BinaryOp::Add};
        default:
            return {0, BinaryOp::Add};
    }
}

}  // namespace

// Operators of one level and postfix forms are taken by the loop, so a
// chain of any length (a + b + c ..., x.f().g() ...) adds no depth here:
// only an operand that nests (brackets, unary operators, a tighter operator's
// right side) recurses and counts.
bool Grammar::expr(Expr& out, std::uint8_t min_binding_power) {
    // The guard restores depth on every return, including failure. Depth therefore counts only the
    // current chain of nested expr calls, not all expressions parsed so far.
    Nesting nesting(p_);
    if (!enter_nesting() || !prefix(out)) return false;
    // At the end of input the current token is Eof, whose power is 0, so the loop also stops
    // there.
    while (p_.pos_ < p_.tokens_.size()) {
        const std::uint8_t power = infix_info(p_.current_token().token_type).power;
        // A token that binds no tighter than the caller's level is left for the caller, and this
        // is what makes same-level operators associate to the left.
        if (power == 0 || power <= min_binding_power) break;
        if (!infix(out)) return false;
    }
    return true;
}

bool Grammar::prefix(Expr& out) {
    // The token is consumed before the switch. Its span seeds out.span, and the unary case later
    // widens that span.
    const Token& token = p_.advance();
    out.span = token.span;
    switch (token.token_type) {
        case TokenType::True:
            out.node = Literal::make_bool(true);
            return true;
        case TokenType::False:
            out.node = Literal::make_bool(false);
            return true;
        case TokenType::Null:
            out.node = Literal::make_null();
            return true;
        case TokenType::IntLiteral:
            out.node = Literal::make_int(token.int_value);
            return true;
        case TokenType::FloatLiteral:
            out.node = Literal::make_float(token.float_value);
            return true;
        case TokenType::StringLiteral:
            out.node = Literal::make_string(token.text);
            return true;
        case TokenType::Identifier:
            out.node = IdentifierExpr{token.text};
            return true;
        case TokenType::Not:
        case TokenType::Minus: {
            auto& unary = out.node.emplace<UnaryExpr>();
            unary.op = token.is(TokenType::Not) ? UnaryOp::Not : UnaryOp::Neg;
            unary.operand = std::make_unique<Expr>();
            // The operand is built directly inside the node already placed in out. Its span then
            // stretches the result from the operator to the operand's end.
            if (!expr(*unary.operand, kUnaryPower)) return false;
            out.span = Span::covering(token.span, unary.operand->span);
            return true;
        }
        case TokenType::LeftParen:
            return parenthesized(out, token.span);
        case TokenType::LeftBracket:
            return list(out, token.span);
        case TokenType::LeftBrace:
            return map(out, token.span);
        default:
            return fail_expected("Expected expression", token);
    }
}

// The operand parsed so far moves into a heap node that becomes the child, and inout is refilled
// as the new parent. start keeps the child's span so the parent covers both. Example: a.b.c first
// yields Member(a, b), and the next call wraps that as Member(Member(a, b), c).
bool Grammar::infix(Expr& inout) {
    const Token& op_token = p_.advance();
    const Span start = inout.span;
    ExprPtr left = make_expr(std::move(inout));
    switch (op_token.token_type) {
        case TokenType::Dot: {
            // A field may be an identifier or an integer literal; the integer is stored as its
            // decimal text, so t.0 names member "0".
            const Token& field = p_.advance();
            std::string name;
            if (field.is(TokenType::Identifier)) {
                name = field.text;
            } else if (field.is(TokenType::IntLiteral)) {
                name = std::to_string(field.int_value);
            } else {
                return fail_expected("Expected field name or tuple index after '.'", field);
            }
            inout.node = MemberExpr{std::move(left), std::move(name)};
            inout.span = Span::covering(start, field.span);
            return true;
        }
        case TokenType::LeftParen: {
            auto& call = inout.node.emplace<CallExpr>();
            call.callee = std::move(left);
            // Arguments are full expressions parsed at power 0, and newlines are not skipped here.
            // After a comma another argument is required, so f(a,) fails with "Expected
            // expression, found ')'".
            if (!p_.check(TokenType::RightParen)) {
                for (;;) {
                    if (!expr(call.args.emplace_back(), 0)) return false;
                    if (!p_.check(TokenType::Comma)) break;
                    p_.advance();
                }
            }
            Span close;
            if (!expect(TokenType::RightParen, "Expected ')' after argument list", &close)) return false;
            inout.span = Span::covering(start, close);
            return true;
        }
        case TokenType::LeftBracket: {
            auto& index = inout.node.emplace<IndexExpr>();
            index.object = std::move(left);
            index.index = std::make_unique<Expr>();
            Span close;
            if (!expr(*index.index, 0) ||
                !expect(TokenType::RightBracket, "Expected ']' after index", &close)) {
                return false;
            }
            inout.span = Span::covering(start, close);
            return true;
        }
        default: {
            const InfixInfo info = infix_info(op_token.token_type);
            // expr's loop never reaches this with a token of power 0 or 8 and above. The check
            // covers callers that call infix directly, such as Parser::parse_infix.
            if (info.power == 0 || info.power >= kPostfixPower) {
                return fail("Token '" + utf8::escape_controls(op_token.to_string()) + "' is not a binary operator", op_token.span);
            }
            auto& binary = inout.node.emplace<BinaryExpr>();
            binary.left = std::move(left);
            binary.op = info.op;
            binary.right = std::make_unique<Expr>();
            // The right side is parsed at the operator's own power. For a - b - c, the right side
            // of the first "-" stops before the second "-" (5 <= 5), so the result is (a - b) - c.
            if (!expr(*binary.right, info.power)) return false;
            inout.span = Span::covering(start, binary.right->span);
            return true;
        }
    }
}

// After "(": the empty tuple, a grouping, or a tuple (a trailing comma makes
// a one-element tuple). Line ends are allowed between the parts.
bool Grammar::parenthesized(Expr& out, const Span& open) {
    // Newlines are skipped throughout. "()" gives an empty tuple and "(a)" gives a grouping.
    // "(a,)" gives a one-element tuple, because after the comma the while test meets ")" at once.
    p_.skip_newlines();
    if (p_.check(TokenType::RightParen)) {
        out.node = TupleExpr{};
        out.span = Span::covering(open, p_.advance().span);
        return true;
    }
    auto first = std::make_unique<Expr>();
    if (!expr(*first, 0)) return false;
    p_.skip_newlines();
    Span close;
    if (!p_.check(TokenType::Comma)) {
        if (!expect(TokenType::RightParen, "Expected ')' after expression", &close)) return false;
        out.node = GroupingExpr{std::move(first)};
        out.span = Span::covering(open, close);
        return true;
    }
    p_.advance();
    p_.skip_newlines();
    auto& tuple = out.node.emplace<TupleExpr>();
    // The first element's contents move into the vector; the now-empty holder is then released.
    tuple.elements.push_back(std::move(*first));
    first.reset();
    while (!p_.check(TokenType::RightParen)) {
        p_.skip_newlines();
        if (!expr(tuple.elements.emplace_back(), 0)) return false;
        p_.skip_newlines();
        if (!p_.check(TokenType::Comma)) break;
        p_.advance();
        p_.skip_newlines();
    }
    if (!expect(TokenType::RightParen, "Expected ')' after tuple elements", &close)) return false;
    out.span = Span::covering(open, close);
    return true;
}

// "[]" gives an empty list. Line ends are allowed around elements, and the check after each comma
// allows one trailing comma, as in [1, 2,].
bool Grammar::list(Expr& out, const Span& open) {
    auto& list = out.node.emplace<ListExpr>();
    p_.skip_newlines();
    if (!p_.check(TokenType::RightBracket)) {
        for (;;) {
            p_.skip_newlines();
            if (!expr(list.elements.emplace_back(), 0)) return false;
            p_.skip_newlines();
            if (!p_.check(TokenType::Comma)) break;
            p_.advance();
            p_.skip_newlines();
            if (p_.check(TokenType::RightBracket)) break;
        }
    }
    Span close;
    if (!expect(TokenType::RightBracket, "Expected ']' after array elements", &close)) return false;
    out.span = Span::covering(open, close);
    return true;
}

// Keys are full expressions and each entry's span runs from its key's start to its value's end.
// "{}" is an empty map, and one trailing comma is allowed.
bool Grammar::map(Expr& out, const Span& open) {
    auto& map = out.node.emplace<MapExpr>();
    p_.skip_newlines();
    if (!p_.check(TokenType::RightBrace)) {
        for (;;) {
            p_.skip_newlines();
            MapEntry& entry = map.entries.emplace_back();
            if (!expr(entry.key, 0) || !expect(TokenType::Colon, "Expected ':' after map key")) return false;
            p_.skip_newlines();
            if (!expr(entry.value, 0)) return false;
            entry.span = Span::covering(entry.key.span, entry.value.span);
            p_.skip_newlines();
            if (!p_.check(TokenType::Comma)) break;
            p_.advance();
            p_.skip_newlines();
            if (p_.check(TokenType::RightBrace)) break;
        }
    }
    Span close;
    if (!expect(TokenType::RightBrace, "Expected '}' after map entries", &close)) return false;
    out.span = Span::covering(open, close);
    return true;
}

}  // namespace orlith::parser
