/*
 * Works out which program functions can run: for each function body and each top-level statement
 * it records the set of functions used, then takes the transitive closure from the roots. The
 * constructor walks every item once through a ScopedWalk whose callback writes into whichever set
 * `uses` points at. The roots are what any top-level statement uses, plus `main` and
 * `kernel_main`. `runs`, `run_during` and `users_of` then answer from the recorded sets with
 * forward or backward worklists.
 */
#include "native/function_reach.h"

#include <utility>

#include "native/scoped_walk.h"

namespace orlith::native {

// A plain-name callee counts only when it names a program function. For a method callee the
// candidates are gathered by name first, so the receiver's type is learnt only when some candidate
// exists.
void call_targets(const Expr& e, const TypeChecker& types, const FunctionNames& functions, ChainTypes& chain,
                  FunctionNames& out) {
    const auto* call = e.as<CallExpr>();
    if (call == nullptr) return;
    if (const auto* id = call->callee->as<IdentifierExpr>()) {
        if (functions.contains(id->name)) out.insert(id->name);
        return;
    }
    const auto* m = call->callee->as<MemberExpr>();
    if (m == nullptr) return;
    const std::string& method = m->field;
    std::vector<std::string> named;
    // A function matches when it equals the method or ends in '_' plus it. For `x.len()`, `len`
    // and `Point_len` match, but `xlen` does not, because the character before the suffix is not
    // '_'.
    for (const std::string& f : functions)
        if (f == method ||
            (f.size() > method.size() && f.ends_with(method) && f[f.size() - method.size() - 1] == '_'))
            named.push_back(f);
    if (named.empty()) return;
    // Types are learnt into `chain` only when it holds none for this receiver yet.
    if (chain.find(*m->object) == nullptr) {
        std::vector<const Expr*> links;
        chain.learn(types, e, links);
    }
    const Type* receiver = chain.find(*m->object);
    // An unknown or Any receiver keeps every candidate. A known type yields at most the one target
    // the checker resolves, and only if that target is a program function.
    if (receiver == nullptr || receiver->is(Type::Kind::Any)) {
        out.insert(named.begin(), named.end());
    } else if (std::optional<std::string> target = types.struct_method_target(*receiver, method);
               target && functions.contains(*target)) {
        out.insert(std::move(*target));
    }
}

FunctionReach::FunctionReach(const Program& program, const TypeChecker& checker, bool computed_threads) {
    FunctionNames globals;
    for (const Item& item : program.items) {
        if (const auto* fn = item.as<FunctionDecl>()) functions_.insert(fn->name);
        if (const auto* stmt = item.as<Stmt>())
            if (const auto* let = stmt->as<LetStmt>()) globals.insert(let->name);
    }
    // Must be set before each `walk.function` or `walk.top_level` call, because the callback
    // writes through it.
    FunctionNames* uses = nullptr;  // of the body being walked
    ChainTypes chain;
    ScopedWalk walk(globals, checker, [&](const Stmt& s, const IsGlobal&, const TypeChecker& types) {
        for (const Expr* top : own_expressions(s)) {
            each_node(*top, [&](const Expr& e) {
                // Any mention of a function's name counts, so both plain calls and names passed as
                // values are caught here.
                if (const auto* id = e.as<IdentifierExpr>(); id && functions_.contains(id->name))
                    uses->insert(id->name);
                const auto* call = e.as<CallExpr>();
                if (call == nullptr) return;
                call_targets(e, types, functions_, chain, *uses);
                const auto* id = call->callee->as<IdentifierExpr>();
                if (id == nullptr || id->name != "thread_spawn" || call->args.empty()) return;
                // Only a string literal, possibly in parentheses, names the thread's function. Any
                // other first argument means every function when `computed_threads` is set, and
                // nothing otherwise.
                const auto* name = without_grouping(call->args[0])->as<Literal>();
                if (name == nullptr || name->kind() != LiteralKind::String) {
                    if (computed_threads) uses->insert(functions_.begin(), functions_.end());
                } else if (functions_.contains(name->as_string())) {
                    uses->insert(name->as_string());
                }
            });
        }
    });
    for (const Item& item : program.items) {
        if (const auto* fn = item.as<FunctionDecl>()) {
            uses = &uses_[fn->name];
            walk.function(*fn);
        } else if (const auto* stmt = item.as<Stmt>()) {
            // One set per top-level statement, appended in program order, so index i is the i-th
            // top-level statement that `run_during` counts.
            uses = &statements_.emplace_back();
            walk.top_level(*stmt);
        }
    }
    FunctionNames roots;
    for (const FunctionNames& used : statements_) roots.insert(used.begin(), used.end());
    for (const char* entry : {"main", "kernel_main"})
        if (functions_.contains(entry)) roots.insert(entry);
    reachable_ = closure(std::move(roots));
}

bool FunctionReach::runs(std::string_view function) const {
    return function.empty() || reachable_.contains(function);
}

FunctionNames FunctionReach::run_during(std::size_t first, std::size_t last) const {
    FunctionNames used;
    // Both bounds are inclusive and clamped to the statements. With 3 statements, `run_during(1,
    // 9)` joins sets 1 and 2. When `first > last` the start is empty, so the answer is empty.
    for (std::size_t i = first; i <= last && i < statements_.size(); ++i)
        used.insert(statements_[i].begin(), statements_[i].end());
    return closure(std::move(used));
}

FunctionNames FunctionReach::users_of(FunctionNames targets) const {
    std::map<std::string_view, std::vector<std::string_view>> users;  // function -> the functions using it
    for (const auto& [f, used] : uses_)
        for (const std::string& u : used) users[u].push_back(f);
    std::vector<std::string_view> todo(targets.begin(), targets.end());
    while (!todo.empty()) {
        const std::string_view f = todo.back();
        todo.pop_back();
        auto it = users.find(f);
        if (it == users.end()) continue;
        for (std::string_view user : it->second)
            if (targets.emplace(user).second) todo.push_back(user);
    }
    return targets;
}

FunctionNames FunctionReach::closure(FunctionNames start) const {
    std::vector<std::string> todo(start.begin(), start.end());
    while (!todo.empty()) {
        const std::string f = std::move(todo.back());
        todo.pop_back();
        auto it = uses_.find(f);
        if (it == uses_.end()) continue;
        for (const std::string& used : it->second)
            if (start.insert(used).second) todo.push_back(used);
    }
    return start;
}

}  // namespace orlith::native
