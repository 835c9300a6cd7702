// Compact one-line renderings of syntax trees, so tests compare structure
// as text: (Add 1 (Mul 2 3)), (call f a), (. obj field), ...
#pragma once

#include <string>

#include "ast/ast.h"
#include "common/result.h"
#include "parser/parser.h"

namespace orlith::testing {

std::string dump(const Expr& expr);
std::string dump(const Stmt& stmt);
std::string dump(const Block& block);
std::string dump(const Item& item);
std::string dump(const Program& program);

// Lexes and parses `source`; the dump of the program or the error's text form.
std::string parse_dump(const std::string& source);
Result<Program, std::string> parse(const std::string& source);

}  // namespace orlith::testing
