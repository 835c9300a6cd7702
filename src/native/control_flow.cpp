#include "native/control_flow.h"

namespace orlith::native {

namespace {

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

bool always_true(const Expr& condition) {
    const Expr* e = &condition;
    while (const auto* g = e->as<GroupingExpr>()) e = g->inner.get();
    const auto* literal = e->as<Literal>();
    return literal != nullptr && literal->kind() == LiteralKind::Bool && literal->as_bool();
}

}  // namespace

bool falls_through(const Stmt& s) {
    switch (s.kind()) {
        case StmtKind::Return:
        case StmtKind::Throw:
        case StmtKind::Break:
        case StmtKind::Continue:
            return false;
        case StmtKind::If: {
            const auto& i = *s.as<IfStmt>();
            if (!i.else_block || falls_through(i.then_block) || falls_through(*i.else_block)) return true;
            for (const ElifBranch& e : i.elif_branches)
                if (falls_through(e.body)) return true;
            return false;
        }
        case StmtKind::While: {
            const auto& w = *s.as<WhileStmt>();
            return !always_true(w.condition) || breaks_out(w.body);
        }
        case StmtKind::Try: {
            const auto& t = *s.as<TryStmt>();
            return falls_through(t.body) || falls_through(t.catch_body);
        }
        default:
            return true;
    }
}

bool falls_through(const Block& block) {
    for (const Stmt& s : block.statements)
        if (!falls_through(s)) return false;
    return true;
}

}  // namespace orlith::native
