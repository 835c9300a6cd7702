/*
 * Implements Parser's token cursor, its lookahead tests for assignment statements, and its public
 * entry points, each of which runs one Grammar rule. The constructor makes the token list end with
 * Eof, so current_token, advance and check can fall back on the last token and never read past the
 * end. Every entry point makes a fresh Grammar on this parser. Position and nesting depth
 * therefore carry over between calls, while an error is taken from that call's Grammar. Grammar's
 * error helpers, its nesting check and the program rule come last.
 */
#include "parser/parser.h"

#include "parser/grammar.h"
#include "platform/utf8.h"

namespace orlith {

// Example output: "Parse error at 3:7: Expected ')' after expression".
std::string ParseError::to_string() const {
    return "Parse error at " + std::to_string(span.line) + ":" + std::to_string(span.column) + ": " + message;
}

// An empty list gets an Eof with a default Span. Otherwise Eof sits one column after the last
// token's end: a token ending at 4:9 puts Eof at 4:10.
Parser::Parser(std::vector<Token> tokens) : tokens_(std::move(tokens)) {
    if (tokens_.empty() || !tokens_.back().is(TokenType::Eof)) {
        const Span end = tokens_.empty()
                             ? Span{}
                             : Span::at(tokens_.back().span.end_line, tokens_.back().span.end_column + 1);
        tokens_.push_back(Token{TokenType::Eof, end, {}, 0, 0.0});
    }
}

// ---------------------------------------------------------------- token access

const Token& Parser::current_token() const { return pos_ < tokens_.size() ? tokens_[pos_] : tokens_.back(); }

// At the end the position stops moving, so repeated calls keep returning the final Eof token.
const Token& Parser::advance() {
    const Token& token = current_token();
    if (pos_ < tokens_.size()) ++pos_;
    return token;
}

// Past the end only Eof matches, which matches what current_token returns there.
bool Parser::check(TokenType type) const {
    if (pos_ >= tokens_.size()) return type == TokenType::Eof;
    return tokens_[pos_].token_type == type;
}

// On success the consumed token is returned by value in the result; on failure nothing is
// consumed.
ParseResult<Token> Parser::consume(TokenType type, std::string_view message) {
    if (!check(type)) {
        return err(ParseError{parser::expected_message(message, current_token()), current_token().span});
    }
    return advance();
}

void Parser::skip_newlines() {
    while (check(TokenType::Newline)) advance();
}

// At the start, or past the end, there is no earlier token in range, so the current token's span
// is returned.
Span Parser::previous_span() const {
    if (pos_ == 0 || pos_ >= tokens_.size()) return current_token().span;
    return tokens_[pos_ - 1].span;
}

// ---------------------------------------------------------------- lookahead

bool Parser::is_assignment() const {
    // Matches only "name =": an identifier directly followed by "=".
    return check(TokenType::Identifier) && pos_ + 1 < tokens_.size() &&
           tokens_[pos_ + 1].is(TokenType::Equal);
}

// name (. name)+ =
bool Parser::is_member_assignment() const {
    // At least one ".name" pair is required, so "a = x" is left to is_assignment. Example: "a.b.c
    // = x" moves at over two pairs to the "=". "a.0 = x" fails because 0 is not an identifier.
    if (!check(TokenType::Identifier)) return false;
    auto is_at = [this](std::size_t at, TokenType type) {
        return at < tokens_.size() && tokens_[at].is(type);
    };
    std::size_t at = pos_ + 1;
    bool has_field = false;
    while (is_at(at, TokenType::Dot) && is_at(at + 1, TokenType::Identifier)) {
        at += 2;
        has_field = true;
    }
    return has_field && is_at(at, TokenType::Equal);
}

// The first "=" outside brackets on this line decides: it must follow a "]".
bool Parser::is_index_assignment() const {
    // The scan stops at the line's end. Depth keeps an "=" inside brackets from counting. Example:
    // "a[i] = x" is true, and "x = a[i]" is false because its first top-level "=" follows an
    // identifier.
    long depth = 0;
    for (std::size_t at = pos_; at < tokens_.size(); ++at) {
        switch (tokens_[at].token_type) {
            case TokenType::LeftBracket:
                ++depth;
                break;
            case TokenType::RightBracket:
                --depth;
                break;
            case TokenType::Equal:
                if (depth == 0) return at > pos_ && tokens_[at - 1].is(TokenType::RightBracket);
                break;
            case TokenType::Newline:
            case TokenType::Dedent:
            case TokenType::Eof:
                return false;
            default:
                break;
        }
    }
    return false;
}

// ---------------------------------------------------------------- entry points

namespace {

// Runs one grammar rule that fills a default-made node.
template <typename T, typename Rule>
ParseResult<T> run(Parser& parser, Rule rule) {
    // The node is default-made and filled in place; on failure the partly filled node is dropped
    // and only the Grammar's error is returned.
    parser::Grammar grammar(parser);
    T node{};
    if (!rule(grammar, node)) return err(grammar.take_error());
    return node;
}

}  // namespace

ParseResult<Program> Parser::parse_program() {
    return run<Program>(*this, [](parser::Grammar& g, Program& out) { return g.program(out); });
}

ParseResult<Expr> Parser::parse_expr(std::uint8_t min_binding_power) {
    return run<Expr>(*this, [=](parser::Grammar& g, Expr& out) { return g.expr(out, min_binding_power); });
}

// left is taken by value and becomes the child of the returned parent node, as Grammar::infix
// rebuilds its argument.
ParseResult<Expr> Parser::parse_infix(Expr left) {
    parser::Grammar grammar(*this);
    if (!grammar.infix(left)) return err(grammar.take_error());
    return left;
}

ParseResult<TypeAnnotation> Parser::parse_type_annotation() {
    return run<TypeAnnotation>(
        *this, [](parser::Grammar& g, TypeAnnotation& out) { return g.type_annotation(out); });
}

ParseResult<Item> Parser::parse_top_level_item() {
    return run<Item>(*this, [](parser::Grammar& g, Item& out) { return g.top_level_item(out); });
}

ParseResult<Block> Parser::parse_block() {
    return run<Block>(*this, [](parser::Grammar& g, Block& out) { return g.block(out); });
}

ParseResult<Stmt> Parser::parse_statement() {
    return run<Stmt>(*this, [](parser::Grammar& g, Stmt& out) { return g.statement(out); });
}

Result<void, ParseError> Parser::consume_statement_terminator() {
    parser::Grammar grammar(*this);
    if (!grammar.terminator()) return err(grammar.take_error());
    return Ok{};
}

// Expands to one Stmt entry point per rule, each built the same way as the other callers of run.
#define ORLITH_STMT_ENTRY(method, rule)                                                     \
    ParseResult<Stmt> Parser::method() {                                                    \
        return run<Stmt>(*this, [](parser::Grammar& g, Stmt& out) { return g.rule(out); }); \
    }
ORLITH_STMT_ENTRY(parse_assign_stmt, assign_stmt)
ORLITH_STMT_ENTRY(parse_member_assign_stmt, member_assign_stmt)
ORLITH_STMT_ENTRY(parse_index_assign_stmt, index_assign_stmt)
ORLITH_STMT_ENTRY(parse_return_stmt, return_stmt)
ORLITH_STMT_ENTRY(parse_break_stmt, break_stmt)
ORLITH_STMT_ENTRY(parse_continue_stmt, continue_stmt)
ORLITH_STMT_ENTRY(parse_throw_stmt, throw_stmt)
ORLITH_STMT_ENTRY(parse_expr_stmt, expr_stmt)
#undef ORLITH_STMT_ENTRY

// ---------------------------------------------------------------- grammar support

namespace parser {

// Returning false lets every rule report and stop in one line with return fail(...).
bool Grammar::fail(std::string message, const Span& span) {
    error_ = ParseError{std::move(message), span};
    return false;
}

// The found token's text goes through utf8::escape_controls before it is quoted.
std::string expected_message(std::string_view what, const Token& found) {
    std::string message(what);
    message += ", found '";
    message += utf8::escape_controls(found.to_string());
    message += "'";
    return message;
}

bool Grammar::fail_expected(std::string_view what, const Token& found) {
    return fail(expected_message(what, found), found.span);
}

// On mismatch the error points at the current token, which is left unconsumed.
bool Grammar::expect(TokenType type, std::string_view message, Span* span) {
    if (!p_.check(type)) return fail_expected(message, p_.current_token());
    const Span& s = p_.advance().span;
    if (span) *span = s;
    return true;
}

// The depth is increased before the test, and the caller's Nesting guard undoes it on success and
// on failure alike. The error points at the current token.
bool Grammar::enter_nesting() {
    if (++p_.depth_ > Parser::kMaxNesting)
        return fail("Expression nested too deeply", p_.current_token().span);
    return true;
}

// Leading and trailing newlines are skipped, and items are read until Eof. For input that is only
// Eof, start and previous_span are both Eof's span.
bool Grammar::program(Program& out) {
    p_.skip_newlines();
    const Span start = p_.current_token().span;
    while (p_.pos_ < p_.tokens_.size() && !p_.check(TokenType::Eof)) {
        if (!top_level_item(out.items.emplace_back())) return false;
        p_.skip_newlines();
    }
    out.span = Span::covering(start, p_.previous_span());
    return true;
}

}  // namespace parser

}  // namespace orlith
