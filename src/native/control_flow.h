#pragma once

#include <functional>
#include <set>
#include <string>

#include "ast/ast.h"

namespace orlith::native {

using FunctionNames = std::set<std::string, std::less<>>;

// Whether control can run past the end of a block or statement: no return,
// throw, if/else or try whose every branch ends so, and no `while true`
// without a break of its own, ends it first. A break or continue ends the
// block it stands in too. With `never_return`, a statement that calls
// `panic`, `os_exit` or one of those program functions ends it as well.
bool falls_through(const Block& block, const FunctionNames* never_return = nullptr);
bool falls_through(const Stmt& statement, const FunctionNames* never_return = nullptr);

// The program functions no call of which comes back: every path of the body
// ends in a throw, a call that never returns or a loop without end, and none
// returns.
FunctionNames never_returning(const Program& program);

}  // namespace orlith::native
