/*
 * Runs the lexer and then the parser over a copy of the text. Either failure goes through
 * ADD_FAILURE, so the calling test keeps running with a default Program.
 */
#include "parse_source.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "lexer/lexer.h"
#include "parser/parser.h"

namespace orlith::test {

Program parse(std::string_view source) {
    auto tokens = Lexer(std::string(source)).tokenize();
    if (!tokens) {
        ADD_FAILURE() << tokens.error().to_string() << "\nin:\n" << source;
        return {};
    }
    auto program = Parser(std::move(tokens).value()).parse_program();
    if (!program) {
        ADD_FAILURE() << program.error().to_string() << "\nin:\n" << source;
        return {};
    }
    return std::move(program).value();
}

}  // namespace orlith::test
