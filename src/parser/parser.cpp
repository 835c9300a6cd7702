#include "parser/parser.h"

#include "parser/parse_support.h"

namespace orlith {

std::string ParseError::to_string() const {
    return "Parse error at " + std::to_string(span.line) + ":" + std::to_string(span.column) + ": " + message;
}

Parser::Parser(std::vector<Token> tokens) : tokens_(std::move(tokens)) {
    if (tokens_.empty() || !tokens_.back().is(TokenType::Eof)) {
        const Span end = tokens_.empty() ? Span{} : Span::at(tokens_.back().span.end_line, tokens_.back().span.end_column + 1);
        tokens_.push_back(Token{TokenType::Eof, end, {}, 0, 0.0});
    }
}

// ---------------------------------------------------------------- token access

const Token& Parser::current_token() const { return pos_ < tokens_.size() ? tokens_[pos_] : tokens_.back(); }

const Token& Parser::advance() {
    const Token& token = current_token();
    if (pos_ < tokens_.size()) ++pos_;
    return token;
}

bool Parser::check(TokenType type) const {
    if (pos_ >= tokens_.size()) return type == TokenType::Eof;
    return tokens_[pos_].token_type == type;
}

ParseResult<Token> Parser::consume(TokenType type, std::string_view message) {
    if (!check(type)) return err(parser::expected(message, current_token()));
    return advance();
}

void Parser::skip_newlines() {
    while (check(TokenType::Newline)) advance();
}

Span Parser::previous_span() const {
    if (pos_ == 0 || pos_ >= tokens_.size()) return current_token().span;
    return tokens_[pos_ - 1].span;
}

const Token& Parser::peek(std::size_t offset) const {
    const std::size_t at = pos_ + offset;
    return at < tokens_.size() ? tokens_[at] : tokens_.back();
}

ParseError Parser::error_here(std::string message) const { return ParseError{std::move(message), current_token().span}; }

Result<void, ParseError> Parser::enter_nesting() {
    if (++depth_ > kMaxNesting) return err(error_here("Expression nested too deeply"));
    return Ok{};
}

// ---------------------------------------------------------------- program

ParseResult<Program> Parser::parse_program() {
    Program program;
    skip_newlines();
    const Span start = current_token().span;
    while (pos_ < tokens_.size() && !check(TokenType::Eof)) {
        ORLITH_PARSE_TRY(item, parse_top_level_item());
        program.items.push_back(std::move(item));
        skip_newlines();
    }
    program.span = Span::covering(start, previous_span());
    return program;
}

}  // namespace orlith
