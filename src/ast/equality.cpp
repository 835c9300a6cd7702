/*
 * Decides whether two syntax trees match in shape and content. Each public same_structure overload
 * first checks that both nodes hold the same kind. It then visits the first node's alternative,
 * reads the same alternative from the second, and compares names, operators, paths and children
 * field by field. The anonymous-namespace helpers handle the repeated shapes: ordered vectors,
 * optionals, nullable expression pointers, parameters and literals. Program recurses into items,
 * items into declarations or statements, and statements into blocks and expressions, and every
 * comparison stops at the first difference.
 */
#include "ast/equality.h"

#include <bit>
#include <cstdint>
#include <type_traits>

namespace orlith::ast {
namespace {

// Lengths are checked first, so b[i] is always in range; pairs are then compared in order and the
// first mismatch ends the loop. Two empty vectors are equal, and the same elements in another
// order are not.
template <typename T, typename Same>
bool all_same(const std::vector<T>& a, const std::vector<T>& b, Same same) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (!same(a[i], b[i])) return false;
    }
    return true;
}

template <typename T>
bool all_same(const std::vector<T>& a, const std::vector<T>& b) {
    // Only compiles for element types that have a same_structure overload of their own.
    return all_same(a, b, [](const T& x, const T& y) { return same_structure(x, y); });
}

template <typename T>
bool optional_same(const std::optional<T>& a, const std::optional<T>& b) {
    // Both empty counts as equal and one empty as unequal; only when both hold a value does `!a`
    // turn false, and only then are the contents dereferenced and compared.
    if (a.has_value() != b.has_value()) return false;
    return !a || same_structure(*a, *b);
}

bool same_param(const Param& a, const Param& b) {
    return a.name == b.name && same_structure(a.type_annotation, b.type_annotation);
}

bool same_literal(const Literal& a, const Literal& b) {
    // Kind is checked first, so as_float is reached only for float literals. Comparing bits makes
    // 0.0 and -0.0 differ, while two NaNs with identical bits are equal.
    if (a.kind() != b.kind()) return false;
    if (a.kind() == LiteralKind::Float) {
        return std::bit_cast<std::uint64_t>(a.as_float()) == std::bit_cast<std::uint64_t>(b.as_float());
    }
    return a.value == b.value;
}

bool same_ptr(const ExprPtr& a, const ExprPtr& b) {
    // Two null pointers are equal and a null and a non-null are not; the pointees are compared
    // only when both are set.
    if (!a || !b) return !a && !b;
    return same_structure(*a, *b);
}

}  // namespace

bool same_structure(const TypeAnnotation& a, const TypeAnnotation& b) {
    // Arguments compare in order through all_same, so a name with one argument never equals the
    // same name with two.
    return a.name == b.name && all_same(a.args, b.args);
}

// Down two chains side by side with a loop; the other operands recurse only
// as deep as the source nests.
bool same_structure(const Expr& first, const Expr& second) {
    for (const Expr *a = &first, *b = &second;;) {
        // Equal kinds guarantee that *b->as<T>() below reads the same alternative that x holds in
        // a.
        if (a->kind() != b->kind()) return false;
        const bool same = std::visit(
            [b](const auto& x) -> bool {
                using T = std::decay_t<decltype(x)>;
                const T& y = *b->as<T>();
                if constexpr (std::is_same_v<T, Literal>) {
                    return same_literal(x, y);
                } else if constexpr (std::is_same_v<T, IdentifierExpr>) {
                    return x.name == y.name;
                } else if constexpr (std::is_same_v<T, BinaryExpr>) {
                    // Only the operator and right operand are compared inside the visit; whatever
                    // else the node links to is left to the chain_link step after it.
                    return x.op == y.op && same_ptr(x.right, y.right);
                } else if constexpr (std::is_same_v<T, UnaryExpr>) {
                    return x.op == y.op && same_ptr(x.operand, y.operand);
                } else if constexpr (std::is_same_v<T, CallExpr>) {
                    return all_same(x.args, y.args);
                } else if constexpr (std::is_same_v<T, MemberExpr>) {
                    return x.field == y.field;
                } else if constexpr (std::is_same_v<T, ListExpr> || std::is_same_v<T, TupleExpr>) {
                    return all_same(x.elements, y.elements);
                } else if constexpr (std::is_same_v<T, MapExpr>) {
                    return all_same(x.entries, y.entries, [](const MapEntry& p, const MapEntry& q) {
                        return same_structure(p.key, q.key) && same_structure(p.value, q.value);
                    });
                } else if constexpr (std::is_same_v<T, IndexExpr>) {
                    return same_ptr(x.index, y.index);
                } else {
                    // A new Expr alternative trips this static_assert until it gets its own branch
                    // above.
                    static_assert(std::is_same_v<T, GroupingExpr>);
                    return same_ptr(x.inner, y.inner);
                }
            },
            a->node);
        if (!same) return false;
        a = chain_link(*a);
        b = chain_link(*b);
        // The walk ends when either chain runs out, and a == b then holds only if both are null.
        // Chains of three and two links therefore compare unequal at the second step.
        if (a == nullptr || b == nullptr) return a == b;
    }
}

// Statements must match one for one and in order.
bool same_structure(const Block& a, const Block& b) { return all_same(a.statements, b.statements); }

bool same_structure(const Stmt& a, const Stmt& b) {
    if (a.kind() != b.kind()) return false;
    return std::visit(
        [&b](const auto& x) -> bool {
            using T = std::decay_t<decltype(x)>;
            const T& y = *b.as<T>();
            if constexpr (std::is_same_v<T, LetStmt>) {
                // The annotation may be absent on both sides, but not on one side only.
                return x.name == y.name && optional_same(x.type_annotation, y.type_annotation) &&
                       same_structure(x.value, y.value);
            } else if constexpr (std::is_same_v<T, AssignStmt>) {
                return x.name == y.name && same_structure(x.value, y.value);
            } else if constexpr (std::is_same_v<T, MemberAssignStmt>) {
                return x.field == y.field && same_structure(x.object, y.object) &&
                       same_structure(x.value, y.value);
            } else if constexpr (std::is_same_v<T, IndexAssignStmt>) {
                return same_structure(x.object, y.object) && same_structure(x.index, y.index) &&
                       same_structure(x.value, y.value);
            } else if constexpr (std::is_same_v<T, IfStmt>) {
                // Elif branches must agree in count and, pair by pair, in condition and body; the
                // else block follows the optional rule.
                return same_structure(x.condition, y.condition) && same_structure(x.then_block, y.then_block) &&
                       all_same(x.elif_branches, y.elif_branches,
                                [](const ElifBranch& p, const ElifBranch& q) {
                                    return same_structure(p.condition, q.condition) &&
                                           same_structure(p.body, q.body);
                                }) &&
                       optional_same(x.else_block, y.else_block);
            } else if constexpr (std::is_same_v<T, WhileStmt>) {
                return same_structure(x.condition, y.condition) && same_structure(x.body, y.body);
            } else if constexpr (std::is_same_v<T, ForStmt>) {
                return x.variable == y.variable && same_structure(x.iterable, y.iterable) &&
                       same_structure(x.body, y.body);
            } else if constexpr (std::is_same_v<T, ReturnStmt>) {
                return optional_same(x.value, y.value);
            } else if constexpr (std::is_same_v<T, ExprStmt>) {
                return same_structure(x.expr, y.expr);
            } else if constexpr (std::is_same_v<T, BreakStmt> || std::is_same_v<T, ContinueStmt>) {
                // These carry nothing to compare, so equal kinds are enough.
                return true;
            } else if constexpr (std::is_same_v<T, TryStmt>) {
                return x.catch_variable == y.catch_variable && same_structure(x.body, y.body) &&
                       same_structure(x.catch_body, y.catch_body);
            } else {
                static_assert(std::is_same_v<T, ThrowStmt>);
                return same_structure(x.value, y.value);
            }
        },
        a.node);
}

bool same_structure(const Item& a, const Item& b) {
    if (a.kind() != b.kind()) return false;
    return std::visit(
        [&b](const auto& x) -> bool {
            using T = std::decay_t<decltype(x)>;
            const T& y = *b.as<T>();
            if constexpr (std::is_same_v<T, FunctionDecl>) {
                return x.name == y.name && all_same(x.params, y.params, same_param) &&
                       optional_same(x.return_type, y.return_type) && same_structure(x.body, y.body);
            } else if constexpr (std::is_same_v<T, ExternFunctionDecl>) {
                // An extern declaration has no body, so its abi and link name take part instead.
                return x.abi == y.abi && x.name == y.name && all_same(x.params, y.params, same_param) &&
                       optional_same(x.return_type, y.return_type) && x.link_name == y.link_name;
            } else if constexpr (std::is_same_v<T, StructDecl>) {
                return x.name == y.name && all_same(x.fields, y.fields, same_param);
            } else if constexpr (std::is_same_v<T, Stmt>) {
                return same_structure(x, y);
            } else {
                static_assert(std::is_same_v<T, IncludeDecl>);
                return x.path == y.path;
            }
        },
        a.node);
}

// Items match in order, so the same declarations in another order make two programs unequal.
bool same_structure(const Program& a, const Program& b) { return all_same(a.items, b.items); }

}  // namespace orlith::ast
