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

class Lexer {
public:
    // Takes a copy of the source; never fails.
    explicit Lexer(std::string source);

    // Consumes the lexer. Stops at the first error; no partial list is returned.
    Result<std::vector<Token>, LexError> tokenize() &&;

private:
    std::string source_;
};

}  // namespace orlith
