#pragma once

#include "ast/ast.h"

namespace orlith::native {

// Whether control can run past the end of a block or statement: no return,
// throw, if/else or try whose every branch ends so, and no `while true`
// without a break of its own, ends it first. A break or continue ends the
// block it stands in too.
bool falls_through(const Block& block);
bool falls_through(const Stmt& statement);

}  // namespace orlith::native
