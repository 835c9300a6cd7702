// Structural equality of syntax trees: the same kinds of nodes with the same
// names, operators, literals and children, whatever their spans. Floats
// compare by bit pattern, so 0.1 equals only 0.1.
#pragma once

#include "ast/ast.h"

namespace orlith::ast {

bool same_structure(const TypeAnnotation& a, const TypeAnnotation& b);
bool same_structure(const Expr& a, const Expr& b);
bool same_structure(const Block& a, const Block& b);
bool same_structure(const Stmt& a, const Stmt& b);
bool same_structure(const Item& a, const Item& b);
bool same_structure(const Program& a, const Program& b);

}  // namespace orlith::ast
