#include "lexer/lexer.h"

namespace orlith {

std::string LexError::to_string() const {
    return "Lexer error at " + std::to_string(line) + ":" + std::to_string(column) + ": " + message;
}

Lexer::Lexer(std::string source) : source_(std::move(source)) {}

Result<std::vector<Token>, LexError> Lexer::tokenize() && {
    return err(LexError{"not implemented", 1, 1});
}

}  // namespace orlith
