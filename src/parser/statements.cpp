// Blocks, statement terminators and every statement form.
#include "parser/parse_support.h"

namespace orlith {

namespace {

Stmt make_stmt(Stmt::Node node, const Span& span) { return Stmt{std::move(node), span}; }

}  // namespace

Result<void, ParseError> Parser::consume_statement_terminator() {
    if (check(TokenType::Newline)) {
        advance();
        return Ok{};
    }
    // The last statement of a block or of the input needs no line end of its own.
    if (check(TokenType::Dedent) || check(TokenType::Eof)) return Ok{};
    return err(parser::expected("Expected newline after statement", current_token()));
}

ParseResult<Block> Parser::parse_block() {
    NestingGuard guard(*this);
    ORLITH_PARSE_CHECK(enter_nesting());
    ORLITH_PARSE_CHECK(consume(TokenType::Newline, "Expected newline before indented block"));
    ORLITH_PARSE_TRY(indent, consume(TokenType::Indent, "Expected indentation block"));
    Block block;
    skip_newlines();
    while (!check(TokenType::Dedent) && !check(TokenType::Eof)) {
        ORLITH_PARSE_TRY(stmt, parse_statement());
        block.statements.push_back(std::move(stmt));
        skip_newlines();
    }
    const Span end = check(TokenType::Dedent) ? advance().span : previous_span();
    block.span = Span::covering(indent.span, end);
    return block;
}

ParseResult<Stmt> Parser::parse_statement() {
    skip_newlines();
    switch (current_token().token_type) {
        case TokenType::Let: return parse_let_stmt();
        case TokenType::If: return parse_if_stmt();
        case TokenType::While: return parse_while_stmt();
        case TokenType::For: return parse_for_stmt();
        case TokenType::Try: return parse_try_stmt();
        case TokenType::Throw: return parse_throw_stmt();
        case TokenType::Break: return parse_break_stmt();
        case TokenType::Continue: return parse_continue_stmt();
        case TokenType::Return: return parse_return_stmt();
        default: break;
    }
    if (is_assignment()) return parse_assign_stmt();
    if (is_member_assignment()) return parse_member_assign_stmt();
    if (is_index_assignment()) return parse_index_assign_stmt();
    return parse_expr_stmt();
}

ParseResult<Stmt> Parser::parse_let_stmt() {
    ORLITH_PARSE_TRY(keyword, consume(TokenType::Let, "Expected 'let'"));
    const Token& name = advance();
    if (!name.is(TokenType::Identifier)) return err(parser::expected("Expected variable name after 'let'", name));
    std::optional<TypeAnnotation> type;
    if (check(TokenType::Colon)) {
        advance();
        ORLITH_PARSE_TRY(annotation, parse_type_annotation());
        type = std::move(annotation);
    }
    ORLITH_PARSE_CHECK(consume(TokenType::Equal, "Expected '=' in variable declaration"));
    ORLITH_PARSE_TRY(value, parse_expr(0));
    const Span span = Span::covering(keyword.span, value.span);
    ORLITH_PARSE_CHECK(consume_statement_terminator());
    return make_stmt(LetStmt{name.text, std::move(type), std::move(value)}, span);
}

ParseResult<Stmt> Parser::parse_if_stmt() {
    ORLITH_PARSE_TRY(keyword, consume(TokenType::If, "Expected 'if'"));
    ORLITH_PARSE_TRY(condition, parse_expr(0));
    ORLITH_PARSE_CHECK(consume(TokenType::Colon, "Expected ':' after if condition"));
    ORLITH_PARSE_TRY(then_block, parse_block());
    Span end = then_block.span;
    skip_newlines();
    std::vector<ElifBranch> branches;
    while (check(TokenType::Elif)) {
        const Span start = advance().span;
        ORLITH_PARSE_TRY(elif_condition, parse_expr(0));
        ORLITH_PARSE_CHECK(consume(TokenType::Colon, "Expected ':' after elif condition"));
        ORLITH_PARSE_TRY(body, parse_block());
        end = body.span;
        const Span span = Span::covering(start, body.span);
        branches.push_back(ElifBranch{std::move(elif_condition), std::move(body), span});
        skip_newlines();
    }
    std::optional<Block> else_block;
    if (check(TokenType::Else)) {
        advance();
        ORLITH_PARSE_CHECK(consume(TokenType::Colon, "Expected ':' after 'else'"));
        ORLITH_PARSE_TRY(body, parse_block());
        end = body.span;
        else_block = std::move(body);
    }
    return make_stmt(
        IfStmt{std::move(condition), std::move(then_block), std::move(branches), std::move(else_block)},
        Span::covering(keyword.span, end));
}

ParseResult<Stmt> Parser::parse_while_stmt() {
    ORLITH_PARSE_TRY(keyword, consume(TokenType::While, "Expected 'while'"));
    ORLITH_PARSE_TRY(condition, parse_expr(0));
    ORLITH_PARSE_CHECK(consume(TokenType::Colon, "Expected ':' after while condition"));
    ORLITH_PARSE_TRY(body, parse_block());
    const Span span = Span::covering(keyword.span, body.span);
    return make_stmt(WhileStmt{std::move(condition), std::move(body)}, span);
}

ParseResult<Stmt> Parser::parse_for_stmt() {
    ORLITH_PARSE_TRY(keyword, consume(TokenType::For, "Expected 'for'"));
    const Token& variable = advance();
    if (!variable.is(TokenType::Identifier)) {
        return err(parser::expected("Expected variable name after 'for'", variable));
    }
    ORLITH_PARSE_CHECK(consume(TokenType::In, "Expected 'in' after for variable"));
    ORLITH_PARSE_TRY(iterable, parse_expr(0));
    ORLITH_PARSE_CHECK(consume(TokenType::Colon, "Expected ':' after for iterable expression"));
    ORLITH_PARSE_TRY(body, parse_block());
    const Span span = Span::covering(keyword.span, body.span);
    return make_stmt(ForStmt{variable.text, std::move(iterable), std::move(body)}, span);
}

ParseResult<Stmt> Parser::parse_try_stmt() {
    ORLITH_PARSE_TRY(keyword, consume(TokenType::Try, "Expected 'try'"));
    ORLITH_PARSE_CHECK(consume(TokenType::Colon, "Expected ':' after 'try'"));
    ORLITH_PARSE_TRY(body, parse_block());
    skip_newlines();
    ORLITH_PARSE_CHECK(consume(TokenType::Catch, "Expected 'catch' block after 'try'"));
    std::optional<std::string> variable;
    if (check(TokenType::Identifier)) variable = advance().text;
    ORLITH_PARSE_CHECK(consume(TokenType::Colon, "Expected ':' after 'catch'"));
    ORLITH_PARSE_TRY(catch_body, parse_block());
    const Span span = Span::covering(keyword.span, catch_body.span);
    return make_stmt(TryStmt{std::move(body), std::move(variable), std::move(catch_body)}, span);
}

ParseResult<Stmt> Parser::parse_throw_stmt() {
    ORLITH_PARSE_TRY(keyword, consume(TokenType::Throw, "Expected 'throw'"));
    ORLITH_PARSE_TRY(value, parse_expr(0));
    const Span span = Span::covering(keyword.span, value.span);
    ORLITH_PARSE_CHECK(consume_statement_terminator());
    return make_stmt(ThrowStmt{std::move(value)}, span);
}

ParseResult<Stmt> Parser::parse_break_stmt() {
    ORLITH_PARSE_TRY(keyword, consume(TokenType::Break, "Expected 'break'"));
    ORLITH_PARSE_CHECK(consume_statement_terminator());
    return make_stmt(BreakStmt{}, keyword.span);
}

ParseResult<Stmt> Parser::parse_continue_stmt() {
    ORLITH_PARSE_TRY(keyword, consume(TokenType::Continue, "Expected 'continue'"));
    ORLITH_PARSE_CHECK(consume_statement_terminator());
    return make_stmt(ContinueStmt{}, keyword.span);
}

ParseResult<Stmt> Parser::parse_return_stmt() {
    ORLITH_PARSE_TRY(keyword, consume(TokenType::Return, "Expected 'return'"));
    if (check(TokenType::Newline) || check(TokenType::Dedent) || check(TokenType::Eof)) {
        ORLITH_PARSE_CHECK(consume_statement_terminator());
        return make_stmt(ReturnStmt{}, keyword.span);
    }
    ORLITH_PARSE_TRY(value, parse_expr(0));
    const Span span = Span::covering(keyword.span, value.span);
    ORLITH_PARSE_CHECK(consume_statement_terminator());
    return make_stmt(ReturnStmt{std::move(value)}, span);
}

ParseResult<Stmt> Parser::parse_assign_stmt() {
    const Token& name = advance();
    ORLITH_PARSE_CHECK(consume(TokenType::Equal, "Expected '=' in assignment"));
    ORLITH_PARSE_TRY(value, parse_expr(0));
    const Span span = Span::covering(name.span, value.span);
    ORLITH_PARSE_CHECK(consume_statement_terminator());
    return make_stmt(AssignStmt{name.text, std::move(value)}, span);
}

ParseResult<Stmt> Parser::parse_member_assign_stmt() {
    ORLITH_PARSE_TRY(target, parse_expr(0));
    auto* member = target.as<MemberExpr>();
    if (!member) return err(ParseError{"Invalid field assignment target", target.span});
    ORLITH_PARSE_CHECK(consume(TokenType::Equal, "Expected '=' in field assignment"));
    ORLITH_PARSE_TRY(value, parse_expr(0));
    const Span span = Span::covering(target.span, value.span);
    ORLITH_PARSE_CHECK(consume_statement_terminator());
    return make_stmt(MemberAssignStmt{std::move(*member->object), std::move(member->field), std::move(value)}, span);
}

ParseResult<Stmt> Parser::parse_index_assign_stmt() {
    ORLITH_PARSE_TRY(target, parse_expr(0));
    auto* index = target.as<IndexExpr>();
    if (!index) return err(ParseError{"Invalid index assignment target", target.span});
    ORLITH_PARSE_CHECK(consume(TokenType::Equal, "Expected '=' in index assignment"));
    ORLITH_PARSE_TRY(value, parse_expr(0));
    const Span span = Span::covering(target.span, value.span);
    ORLITH_PARSE_CHECK(consume_statement_terminator());
    return make_stmt(IndexAssignStmt{std::move(*index->object), std::move(*index->index), std::move(value)}, span);
}

ParseResult<Stmt> Parser::parse_expr_stmt() {
    ORLITH_PARSE_TRY(expr, parse_expr(0));
    const Span span = expr.span;
    ORLITH_PARSE_CHECK(consume_statement_terminator());
    return make_stmt(ExprStmt{std::move(expr)}, span);
}

// ---------------------------------------------------------------- lookahead

bool Parser::is_assignment() const {
    return check(TokenType::Identifier) && peek(1).is(TokenType::Equal);
}

// name (. name)+ =
bool Parser::is_member_assignment() const {
    if (!check(TokenType::Identifier)) return false;
    std::size_t at = 1;
    bool has_field = false;
    while (peek(at).is(TokenType::Dot) && peek(at + 1).is(TokenType::Identifier)) {
        at += 2;
        has_field = true;
    }
    return has_field && peek(at).is(TokenType::Equal);
}

// The first "=" outside brackets on this line decides: it must follow a "]".
bool Parser::is_index_assignment() const {
    long depth = 0;
    for (std::size_t at = pos_; at < tokens_.size(); ++at) {
        switch (tokens_[at].token_type) {
            case TokenType::LeftBracket: ++depth; break;
            case TokenType::RightBracket: --depth; break;
            case TokenType::Equal:
                if (depth == 0) return at > pos_ && tokens_[at - 1].is(TokenType::RightBracket);
                break;
            case TokenType::Newline:
            case TokenType::Dedent:
            case TokenType::Eof: return false;
            default: break;
        }
    }
    return false;
}

}  // namespace orlith
