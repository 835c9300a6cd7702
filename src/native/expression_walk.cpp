/*
 * Fills a caller-supplied vector with pointers to the direct sub-expressions of one node, letting
 * callers walk the tree without knowing each kind's layout; the pointers stay valid only while e
 * lives.
 */
#include "native/expression_walk.h"

namespace orlith::native {

void expression_children(const Expr& e, std::vector<const Expr*>& out) {
    // Clearing first lets callers reuse one vector across calls without stale entries.
    out.clear();
    switch (e.kind()) {
        case ExprKind::Binary:
            out.push_back(e.as<BinaryExpr>()->left.get());
            out.push_back(e.as<BinaryExpr>()->right.get());
            return;
        case ExprKind::Unary:
            out.push_back(e.as<UnaryExpr>()->operand.get());
            return;
        case ExprKind::Call:
            out.push_back(e.as<CallExpr>()->callee.get());
            // The callee precedes the arguments, so f(x, y) yields f, x, y.
            for (const Expr& a : e.as<CallExpr>()->args) out.push_back(&a);
            return;
        case ExprKind::Member:
            out.push_back(e.as<MemberExpr>()->object.get());
            return;
        case ExprKind::List:
            for (const Expr& v : e.as<ListExpr>()->elements) out.push_back(&v);
            return;
        case ExprKind::Tuple:
            for (const Expr& v : e.as<TupleExpr>()->elements) out.push_back(&v);
            return;
        case ExprKind::Map:
            for (const MapEntry& entry : e.as<MapExpr>()->entries) {
                // Each entry adds key then value, so a two-entry map yields four pointers.
                out.push_back(&entry.key);
                out.push_back(&entry.value);
            }
            return;
        case ExprKind::Index:
            out.push_back(e.as<IndexExpr>()->object.get());
            out.push_back(e.as<IndexExpr>()->index.get());
            return;
        case ExprKind::Grouping:
            out.push_back(e.as<GroupingExpr>()->inner.get());
            return;
        case ExprKind::Literal:
        // Leaf kinds leave out empty.
        case ExprKind::Identifier:
            return;
    }
}

}  // namespace orlith::native
