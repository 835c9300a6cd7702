// The indentation-aware lexer: source text to a flat token list that always
// ends in one Eof token, with NEWLINE/INDENT/DEDENT making layout explicit.
//
//   auto tokens = Lexer(source).tokenize();   // Result<std::vector<Token>, LexError>
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "common/result.h"
#include "lexer/token.h"

namespace orlith {

struct LexError {
    std::string message;
    std::uint64_t line = 1;
    std::uint64_t column = 1;

    // "Lexer error at {line}:{column}: {message}" (read back by the language server).
    std::string to_string() const;
};

// A comment the lexer skipped: its text from the "#" to the end of its line
// (without the line end, a carriage return included) and its range.
struct Comment {
    std::string text;
    Span span;
};

struct TokensAndComments {
    std::vector<Token> tokens;
    std::vector<Comment> comments;  // in source order
};

class Lexer {
public:
    // Takes a copy of the source; never fails.
    explicit Lexer(std::string source);

    // Consumes the lexer. Stops at the first error; no partial list is returned.
    Result<std::vector<Token>, LexError> tokenize() &&;
    // The same tokens, with every comment skipped on the way (for tools that
    // rewrite source text and must keep what the user wrote).
    Result<TokensAndComments, LexError> tokenize_with_comments() &&;

private:
    std::string source_;
};

}  // namespace orlith
