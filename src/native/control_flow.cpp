/*
 * Decides whether control can run past the end of a statement or block, and which program
 * functions never return. falls_through recurses over the statement tree, while breaks_out and
 * returns_somewhere search nested bodies for a break or a return. never_returning calls
 * falls_through again and again with a growing set of names until a pass adds none. That way, a
 * function that ends in a call of another never-returning function is found on a later pass.
 */
#include "native/control_flow.h"

#include <vector>

#include "native/expression_walk.h"

namespace orlith::native {

namespace {

// Looks into if, elif, else and try bodies but not into nested loops, so only a break that leaves
// this block's own loop counts.
bool breaks_out(const Block& block) {
    for (const Stmt& s : block.statements) {
        switch (s.kind()) {
            case StmtKind::Break:
                return true;
            case StmtKind::If: {
                const auto& i = *s.as<IfStmt>();
                if (breaks_out(i.then_block)) return true;
                for (const ElifBranch& e : i.elif_branches)
                    if (breaks_out(e.body)) return true;
                if (i.else_block && breaks_out(*i.else_block)) return true;
                break;
            }
            case StmtKind::Try: {
                const auto& t = *s.as<TryStmt>();
                if (breaks_out(t.body) || breaks_out(t.catch_body)) return true;
                break;
            }
            default:  // a nested loop's break is its own
                break;
        }
    }
    return false;
}

// Only a literal `true`, under any parentheses, counts, so a condition such as `1 == 1` is taken
// as a loop that may end.
bool always_true(const Expr& condition) {
    const auto* literal = without_grouping(condition)->as<Literal>();
    return literal != nullptr && literal->kind() == LiteralKind::Bool && literal->as_bool();
}

// A statement that is a call of `panic`, `os_exit` or a program function
// that never returns.
bool never_comes_back(const Stmt& s, const FunctionNames& never_return) {
    // Reached only for an expression statement. Only a call by plain name counts, so a method call
    // or a call through an expression is taken to come back.
    const auto* call = without_grouping(s.as<ExprStmt>()->expr)->as<CallExpr>();
    if (call == nullptr) return false;
    const auto* id = call->callee->as<IdentifierExpr>();
    return id != nullptr && (id->name == "panic" || id->name == "os_exit" || never_return.contains(id->name));
}

// Any return anywhere in the body, inside loops too, keeps a function out of never_returning's
// candidates.
bool returns_somewhere(const Block& block) {
    for (const Stmt& s : block.statements) {
        switch (s.kind()) {
            case StmtKind::Return:
                return true;
            case StmtKind::If: {
                const auto& i = *s.as<IfStmt>();
                if (returns_somewhere(i.then_block)) return true;
                for (const ElifBranch& e : i.elif_branches)
                    if (returns_somewhere(e.body)) return true;
                if (i.else_block && returns_somewhere(*i.else_block)) return true;
                break;
            }
            case StmtKind::While:
                if (returns_somewhere(s.as<WhileStmt>()->body)) return true;
                break;
            case StmtKind::For:
                if (returns_somewhere(s.as<ForStmt>()->body)) return true;
                break;
            case StmtKind::Try: {
                const auto& t = *s.as<TryStmt>();
                if (returns_somewhere(t.body) || returns_somewhere(t.catch_body)) return true;
                break;
            }
            default:
                break;
        }
    }
    return false;
}

}  // namespace

bool falls_through(const Stmt& s, const FunctionNames* never_return) {
    switch (s.kind()) {
        case StmtKind::Return:
        case StmtKind::Throw:
        case StmtKind::Break:
        case StmtKind::Continue:
            return false;
        case StmtKind::Expr:
            return never_return == nullptr || !never_comes_back(s, *never_return);
        case StmtKind::If: {
            const auto& i = *s.as<IfStmt>();
            // An if without an else falls through when its condition is false. Otherwise one
            // branch that falls through is enough: `if a { return } else { x = 1 }` falls through
            // by its else.
            if (!i.else_block || falls_through(i.then_block, never_return) ||
                falls_through(*i.else_block, never_return))
                return true;
            for (const ElifBranch& e : i.elif_branches)
                if (falls_through(e.body, never_return)) return true;
            return false;
        }
        case StmtKind::While: {
            const auto& w = *s.as<WhileStmt>();
            // Any other condition may turn false, so the loop may end.
            return !always_true(w.condition) || breaks_out(w.body);
        }
        case StmtKind::Try: {
            const auto& t = *s.as<TryStmt>();
            return falls_through(t.body, never_return) || falls_through(t.catch_body, never_return);
        }
        // A for loop, a let, an assignment and any other statement let control go on.
        default:
            return true;
    }
}

bool falls_through(const Block& block, const FunctionNames* never_return) {
    // The first statement that cannot fall through ends the block; an empty block falls through.
    for (const Stmt& s : block.statements)
        if (!falls_through(s, never_return)) return false;
    return true;
}

FunctionNames never_returning(const Program& program) {
    std::vector<const FunctionDecl*> candidates;
    for (const Item& item : program.items)
        if (const auto* fn = item.as<FunctionDecl>(); fn && !returns_somewhere(fn->body)) candidates.push_back(fn);
    // Grows until it settles: a function may end in a call of another.
    FunctionNames found;
    // With f ending in a call of g, and g in `panic`, the first pass adds g (and f only if f comes
    // after g). The next pass adds f, and a pass that adds nothing stops the loop. It always
    // stops, since each pass either adds a candidate or ends it.
    for (bool grew = true; grew;) {
        grew = false;
        for (const FunctionDecl* fn : candidates)
            if (!found.contains(fn->name) && !falls_through(fn->body, &found)) {
                found.insert(fn->name);
                grew = true;
            }
    }
    return found;
}

}  // namespace orlith::native
