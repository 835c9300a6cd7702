// Walking expression trees: what parentheses hold, and a node's operands.
#pragma once

#include <vector>

#include "ast/ast.h"

namespace orlith::native {

// The expression inside any number of parentheses.
inline const Expr* without_grouping(const Expr& e) {
    const Expr* x = &e;
    while (const auto* g = x->as<GroupingExpr>()) x = g->inner.get();
    return x;
}

// The operands of a node, as the machine evaluates them, into `out`.
void expression_children(const Expr& e, std::vector<const Expr*>& out);

}  // namespace orlith::native
