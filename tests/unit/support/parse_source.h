// Source text parsed into a program, for tests that start from text.
#pragma once

#include <string_view>

#include "ast/ast.h"

namespace orlith::test {

// The parsed program; a lexer or parser error fails the calling test (its
// message shows the source) and gives an empty program.
Program parse(std::string_view source);

}  // namespace orlith::test
