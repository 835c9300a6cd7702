#include "parser/parser.h"

namespace orlith {

std::string ParseError::to_string() const {
    return "Parse error at " + std::to_string(span.line) + ":" + std::to_string(span.column) + ": " + message;
}

Parser::Parser(std::vector<Token> tokens) : tokens_(std::move(tokens)) {
    if (tokens_.empty() || !tokens_.back().is(TokenType::Eof)) {
        Span end = tokens_.empty() ? Span{} : tokens_.back().span;
        tokens_.push_back(Token{TokenType::Eof, Span::at(end.end_line, end.end_column + 1), {}, 0, 0.0});
    }
}

ParseResult<Program> Parser::parse_program() {
    return err(ParseError{"not implemented", current_token().span});
}

const Token& Parser::current_token() const { return pos_ < tokens_.size() ? tokens_[pos_] : tokens_.back(); }

}  // namespace orlith
