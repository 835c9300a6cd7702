// Blocks, statement terminators and every statement form.
#include "parser/grammar.h"

namespace orlith::parser {

// The statement must end at a Newline, which is consumed. A Dedent or Eof is accepted without
// being consumed, so the block loop or the caller still sees it and closes the block or the input.
bool Grammar::terminator() {
    if (p_.check(TokenType::Newline)) {
        p_.advance();
        return true;
    }
    // The last statement of a block or of the input needs no line end of its own.
    if (p_.check(TokenType::Dedent) || p_.check(TokenType::Eof)) return true;
    return fail_expected("Expected newline after statement", p_.current_token());
}

// Parses a Newline, an Indent and then statements up to the matching Dedent. Entering counts
// toward Parser::kMaxNesting, so deeply nested blocks fail instead of recursing without limit. The
// span starts at the Indent and is widened to the closing token.
bool Grammar::block(Block& out) {
    Nesting nesting(p_);
    if (!enter_nesting() || !expect(TokenType::Newline, "Expected newline before indented block") ||
        !expect(TokenType::Indent, "Expected indentation block", &out.span)) {
        return false;
    }
    // Blank lines before, between and after statements are skipped, so a block holding only
    // newlines ends with an empty statement list.
    p_.skip_newlines();
    while (!p_.check(TokenType::Dedent) && !p_.check(TokenType::Eof)) {
        // The statement is created in place in the vector before it is parsed. On failure the
        // half-filled entry stays, and the false return ends the parse.
        if (!statement(out.statements.emplace_back())) return false;
        p_.skip_newlines();
    }
    // Input that ends without a Dedent still closes the block, and its span then ends at the last
    // consumed token.
    const Span end = p_.check(TokenType::Dedent) ? p_.advance().span : p_.previous_span();
    out.span = Span::covering(out.span, end);
    return true;
}

// Keyword statements are chosen by their first token alone. The other forms are tried through the
// position-preserving lookahead tests in this order, and anything else is parsed as an expression
// statement.
bool Grammar::statement(Stmt& out) {
    p_.skip_newlines();
    switch (p_.current_token().token_type) {
        case TokenType::Let:
            return let_stmt(out);
        case TokenType::If:
            return if_stmt(out);
        case TokenType::While:
            return while_stmt(out);
        case TokenType::For:
            return for_stmt(out);
        case TokenType::Try:
            return try_stmt(out);
        case TokenType::Throw:
            return throw_stmt(out);
        case TokenType::Break:
            return break_stmt(out);
        case TokenType::Continue:
            return continue_stmt(out);
        case TokenType::Return:
            return return_stmt(out);
        default:
            break;
    }
    if (p_.is_assignment()) return assign_stmt(out);
    if (p_.is_member_assignment()) return member_assign_stmt(out);
    if (p_.is_index_assignment()) return index_assign_stmt(out);
    return expr_stmt(out);
}

// Parses `let name [: Type] = value`. The span runs from 'let' to the end of the value expression.
bool Grammar::let_stmt(Stmt& out) {
    Span start;
    if (!expect(TokenType::Let, "Expected 'let'", &start)) return false;
    // The token is taken before it is checked, so the error names whatever token stood where the
    // name should be.
    const Token& name = p_.advance();
    if (!name.is(TokenType::Identifier)) return fail_expected("Expected variable name after 'let'", name);
    auto& let = out.node.emplace<LetStmt>();
    let.name = name.text;
    if (p_.check(TokenType::Colon)) {
        p_.advance();
        if (!type_annotation(let.type_annotation.emplace())) return false;
    }
    if (!expect(TokenType::Equal, "Expected '=' in variable declaration") || !expr(let.value, 0))
        return false;
    out.span = Span::covering(start, let.value.span);
    return terminator();
}

// Compound statements call no terminator, because each block has already consumed its own Dedent.
// The span ends at whichever block was parsed last: then, the last elif, or else.
bool Grammar::if_stmt(Stmt& out) {
    Span start;
    if (!expect(TokenType::If, "Expected 'if'", &start)) return false;
    auto& node = out.node.emplace<IfStmt>();
    if (!expr(node.condition, 0) || !expect(TokenType::Colon, "Expected ':' after if condition") ||
        !block(node.then_block)) {
        return false;
    }
    Span end = node.then_block.span;
    // Newlines between the closing Dedent and an 'elif' or 'else' are skipped. They are also
    // skipped when no branch follows, which the enclosing block loop would do anyway.
    p_.skip_newlines();
    while (p_.check(TokenType::Elif)) {
        ElifBranch& branch = node.elif_branches.emplace_back();
        // The branch span starts at the 'elif' keyword and is widened to its body once that body
        // is parsed.
        branch.span = p_.advance().span;
        if (!expr(branch.condition, 0) || !expect(TokenType::Colon, "Expected ':' after elif condition") ||
            !block(branch.body)) {
            return false;
        }
        branch.span = Span::covering(branch.span, branch.body.span);
        end = branch.body.span;
        p_.skip_newlines();
    }
    if (p_.check(TokenType::Else)) {
        p_.advance();
        if (!expect(TokenType::Colon, "Expected ':' after 'else'") || !block(node.else_block.emplace()))
            return false;
        end = node.else_block->span;
    }
    out.span = Span::covering(start, end);
    return true;
}

bool Grammar::while_stmt(Stmt& out) {
    Span start;
    if (!expect(TokenType::While, "Expected 'while'", &start)) return false;
    auto& node = out.node.emplace<WhileStmt>();
    if (!expr(node.condition, 0) || !expect(TokenType::Colon, "Expected ':' after while condition") ||
        !block(node.body)) {
        return false;
    }
    out.span = Span::covering(start, node.body.span);
    return true;
}

bool Grammar::for_stmt(Stmt& out) {
    Span start;
    if (!expect(TokenType::For, "Expected 'for'", &start)) return false;
    const Token& variable = p_.advance();
    if (!variable.is(TokenType::Identifier))
        return fail_expected("Expected variable name after 'for'", variable);
    auto& node = out.node.emplace<ForStmt>();
    node.variable = variable.text;
    if (!expect(TokenType::In, "Expected 'in' after for variable") || !expr(node.iterable, 0) ||
        !expect(TokenType::Colon, "Expected ':' after for iterable expression") || !block(node.body)) {
        return false;
    }
    out.span = Span::covering(start, node.body.span);
    return true;
}

// Parses `try: block catch [name]: block`. The catch clause is required, and blank lines may sit
// between it and the try body.
bool Grammar::try_stmt(Stmt& out) {
    Span start;
    if (!expect(TokenType::Try, "Expected 'try'", &start)) return false;
    auto& node = out.node.emplace<TryStmt>();
    if (!expect(TokenType::Colon, "Expected ':' after 'try'") || !block(node.body)) return false;
    p_.skip_newlines();
    if (!expect(TokenType::Catch, "Expected 'catch' block after 'try'")) return false;
    // The catch variable is optional: `catch e:` binds e, while `catch:` leaves catch_variable
    // unset.
    if (p_.check(TokenType::Identifier)) node.catch_variable = p_.advance().text;
    if (!expect(TokenType::Colon, "Expected ':' after 'catch'") || !block(node.catch_body)) return false;
    out.span = Span::covering(start, node.catch_body.span);
    return true;
}

bool Grammar::throw_stmt(Stmt& out) {
    Span start;
    if (!expect(TokenType::Throw, "Expected 'throw'", &start)) return false;
    auto& node = out.node.emplace<ThrowStmt>();
    if (!expr(node.value, 0)) return false;
    out.span = Span::covering(start, node.value.span);
    return terminator();
}

bool Grammar::break_stmt(Stmt& out) {
    if (!expect(TokenType::Break, "Expected 'break'", &out.span)) return false;
    out.node = BreakStmt{};
    return terminator();
}

bool Grammar::continue_stmt(Stmt& out) {
    if (!expect(TokenType::Continue, "Expected 'continue'", &out.span)) return false;
    out.node = ContinueStmt{};
    return terminator();
}

// The statement is a bare return when a line end, Dedent or Eof follows. Its value then stays
// empty and its span covers only the keyword.
bool Grammar::return_stmt(Stmt& out) {
    if (!expect(TokenType::Return, "Expected 'return'", &out.span)) return false;
    auto& node = out.node.emplace<ReturnStmt>();
    if (p_.check(TokenType::Newline) || p_.check(TokenType::Dedent) || p_.check(TokenType::Eof))
        return terminator();
    if (!expr(node.value.emplace(), 0)) return false;
    out.span = Span::covering(out.span, node.value->span);
    return terminator();
}

// This relies on is_assignment having already seen an assignable name here, so the first token is
// taken without a type check.
bool Grammar::assign_stmt(Stmt& out) {
    const Token& name = p_.advance();
    auto& node = out.node.emplace<AssignStmt>();
    node.name = name.text;
    if (!expect(TokenType::Equal, "Expected '=' in assignment") || !expr(node.value, 0)) return false;
    out.span = Span::covering(name.span, node.value.span);
    return terminator();
}

// The whole left side is parsed as one expression, which must stop before '='. Its top node must
// be a member access: `a.b.c = 1` gives object `a.b` and field `c`. Any other shape fails, for
// example a call.
bool Grammar::member_assign_stmt(Stmt& out) {
    Expr target;
    if (!expr(target, 0)) return false;
    auto* member = target.as<MemberExpr>();
    if (!member) return fail("Invalid field assignment target", target.span);
    auto& node = out.node.emplace<MemberAssignStmt>();
    // Parts are moved out of the parsed target. Only target.span is read afterwards, so the
    // moved-from node is not used again.
    node.object = std::move(*member->object);
    node.field = std::move(member->field);
    if (!expect(TokenType::Equal, "Expected '=' in field assignment") || !expr(node.value, 0)) return false;
    out.span = Span::covering(target.span, node.value.span);
    return terminator();
}

// Like a field assignment, but the top node must be an index: `grid[i][j] = v` gives object
// `grid[i]` and index `j`.
bool Grammar::index_assign_stmt(Stmt& out) {
    Expr target;
    if (!expr(target, 0)) return false;
    auto* index = target.as<IndexExpr>();
    if (!index) return fail("Invalid index assignment target", target.span);
    auto& node = out.node.emplace<IndexAssignStmt>();
    node.object = std::move(*index->object);
    node.index = std::move(*index->index);
    if (!expect(TokenType::Equal, "Expected '=' in index assignment") || !expr(node.value, 0)) return false;
    out.span = Span::covering(target.span, node.value.span);
    return terminator();
}

// The expression is parsed in place inside the statement, so the statement's span is exactly the
// expression's span.
bool Grammar::expr_stmt(Stmt& out) {
    auto& node = out.node.emplace<ExprStmt>();
    if (!expr(node.expr, 0)) return false;
    out.span = node.expr.span;
    return terminator();
}

}  // namespace orlith::parser
