// Which of a program's functions can run. The native check judges only
// those, and the generator can leave the others out of the C: a function
// the program never runs may hold what C cannot take (a module's function
// that returns a tuple, a `push` in a helper nobody calls).
//
// A function runs when the top level, `main` or `kernel_main` uses it, or a
// function that runs does. A body uses a function when it calls it by name,
// names it as a value, starts a thread with it (`thread_spawn` of its name
// as a text literal) or calls it as a method: the function the checker
// resolves from the receiver's struct, or, where the receiver's type is not
// known (or is Any), every function the method's name may stand for. A thread started by
// a name that is not a text literal may run any function. The answer errs
// only towards running: a name that may mean a function counts as one.
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "ast/ast.h"
#include "native/chain_types.h"
#include "native/control_flow.h"
#include "semantics/type_checker.h"

namespace orlith::native {

// The program functions (of `functions`) that the call `call` may run by its
// callee, its arguments aside: the function a plain name names; for a method
// call `x.m()`, the one the checker resolves from x's struct (S_m or m), and
// of an x whose type the checker cannot tell (or takes as Any), every
// function named m or ending in "_m". `types` is a checker in the scopes where the call stands;
// `chain` keeps the receiver types learnt, once per chain.
void call_targets(const Expr& call, const TypeChecker& types, const FunctionNames& functions,
                  ChainTypes& chain, FunctionNames& out);

class FunctionReach {
public:
    // `checker` has checked the program and is in its global scope. Without
    // `computed_threads`, a thread started by a computed name runs nothing.
    FunctionReach(const Program& program, const TypeChecker& checker, bool computed_threads = true);

    // Whether the program can run `function`; "" stands for the top-level
    // statements, which always run.
    bool runs(std::string_view function) const;
    // The functions the program can run.
    const FunctionNames& reachable() const { return reachable_; }
    // The functions that can run while the top-level statements `first` to
    // `last` run (the program's top-level statements counted from 0 in
    // order): those the statements use, and what those use in turn.
    FunctionNames run_during(std::size_t first, std::size_t last) const;
    // `targets` and every function that uses one of them, at any depth.
    FunctionNames users_of(FunctionNames targets) const;

private:
    // `start` and every function used from there, at any depth.
    FunctionNames closure(FunctionNames start) const;

    FunctionNames functions_;
    std::map<std::string, FunctionNames, std::less<>> uses_;  // function -> the functions its body uses
    std::vector<FunctionNames> statements_;                   // top-level statement -> the functions it uses
    FunctionNames reachable_;
};

}  // namespace orlith::native
