#include "ast/ast.h"

#include <type_traits>

namespace orlith {

namespace ast {

std::string_view binary_op_name(BinaryOp op) {
    switch (op) {
#define ORLITH_BINARY_OP_NAME(v, name, symbol) \
    case BinaryOp::v:                          \
        return name;
        ORLITH_BINARY_OPS(ORLITH_BINARY_OP_NAME)
#undef ORLITH_BINARY_OP_NAME
    }
    return "?";
}

std::string_view binary_op_symbol(BinaryOp op) {
    switch (op) {
#define ORLITH_BINARY_OP_SYMBOL(v, name, symbol) \
    case BinaryOp::v:                            \
        return symbol;
        ORLITH_BINARY_OPS(ORLITH_BINARY_OP_SYMBOL)
#undef ORLITH_BINARY_OP_SYMBOL
    }
    return "?";
}

std::string_view unary_op_symbol(UnaryOp op) { return op == UnaryOp::Neg ? "-" : "not"; }

}  // namespace ast

namespace {

template <typename T>
std::vector<T> clone_all(const std::vector<T>& nodes) {
    std::vector<T> out;
    out.reserve(nodes.size());
    for (const auto& n : nodes) out.push_back(n.clone());
    return out;
}

template <typename T>
std::optional<T> clone_opt(const std::optional<T>& node) {
    if (!node) return std::nullopt;
    return node->clone();
}

ExprPtr clone_ptr(const ExprPtr& e) { return e ? make_expr(e->clone()) : nullptr; }

std::vector<MapEntry> clone_entries(const std::vector<MapEntry>& entries) {
    std::vector<MapEntry> out;
    out.reserve(entries.size());
    for (const auto& e : entries) out.push_back(MapEntry{e.key.clone(), e.value.clone(), e.span});
    return out;
}

std::vector<ElifBranch> clone_branches(const std::vector<ElifBranch>& branches) {
    std::vector<ElifBranch> out;
    out.reserve(branches.size());
    for (const auto& b : branches) out.push_back(ElifBranch{b.condition.clone(), b.body.clone(), b.span});
    return out;
}

Expr::Node clone_node(const Expr::Node& node) {
    return std::visit(
        [](const auto& n) -> Expr::Node {
            using T = std::decay_t<decltype(n)>;
            if constexpr (std::is_same_v<T, Literal> || std::is_same_v<T, IdentifierExpr>) {
                return n;
            } else if constexpr (std::is_same_v<T, BinaryExpr>) {
                return BinaryExpr{clone_ptr(n.left), n.op, clone_ptr(n.right)};
            } else if constexpr (std::is_same_v<T, UnaryExpr>) {
                return UnaryExpr{n.op, clone_ptr(n.operand)};
            } else if constexpr (std::is_same_v<T, CallExpr>) {
                return CallExpr{clone_ptr(n.callee), clone_all(n.args)};
            } else if constexpr (std::is_same_v<T, MemberExpr>) {
                return MemberExpr{clone_ptr(n.object), n.field};
            } else if constexpr (std::is_same_v<T, ListExpr>) {
                return ListExpr{clone_all(n.elements)};
            } else if constexpr (std::is_same_v<T, MapExpr>) {
                return MapExpr{clone_entries(n.entries)};
            } else if constexpr (std::is_same_v<T, TupleExpr>) {
                return TupleExpr{clone_all(n.elements)};
            } else if constexpr (std::is_same_v<T, IndexExpr>) {
                return IndexExpr{clone_ptr(n.object), clone_ptr(n.index)};
            } else {
                static_assert(std::is_same_v<T, GroupingExpr>);
                return GroupingExpr{clone_ptr(n.inner)};
            }
        },
        node);
}

Stmt::Node clone_node(const Stmt::Node& node) {
    return std::visit(
        [](const auto& n) -> Stmt::Node {
            using T = std::decay_t<decltype(n)>;
            if constexpr (std::is_same_v<T, LetStmt>) {
                return LetStmt{n.name, clone_opt(n.type_annotation), n.value.clone()};
            } else if constexpr (std::is_same_v<T, AssignStmt>) {
                return AssignStmt{n.name, n.value.clone()};
            } else if constexpr (std::is_same_v<T, MemberAssignStmt>) {
                return MemberAssignStmt{n.object.clone(), n.field, n.value.clone()};
            } else if constexpr (std::is_same_v<T, IndexAssignStmt>) {
                return IndexAssignStmt{n.object.clone(), n.index.clone(), n.value.clone()};
            } else if constexpr (std::is_same_v<T, IfStmt>) {
                return IfStmt{n.condition.clone(), n.then_block.clone(), clone_branches(n.elif_branches),
                              clone_opt(n.else_block)};
            } else if constexpr (std::is_same_v<T, WhileStmt>) {
                return WhileStmt{n.condition.clone(), n.body.clone()};
            } else if constexpr (std::is_same_v<T, ForStmt>) {
                return ForStmt{n.variable, n.iterable.clone(), n.body.clone()};
            } else if constexpr (std::is_same_v<T, ReturnStmt>) {
                return ReturnStmt{clone_opt(n.value)};
            } else if constexpr (std::is_same_v<T, ExprStmt>) {
                return ExprStmt{n.expr.clone()};
            } else if constexpr (std::is_same_v<T, BreakStmt> || std::is_same_v<T, ContinueStmt>) {
                return n;
            } else if constexpr (std::is_same_v<T, TryStmt>) {
                return TryStmt{n.body.clone(), n.catch_variable, n.catch_body.clone()};
            } else {
                static_assert(std::is_same_v<T, ThrowStmt>);
                return ThrowStmt{n.value.clone()};
            }
        },
        node);
}

}  // namespace

std::string TypeAnnotation::to_string() const {
    if (args.empty()) return name;
    std::string out = name;
    out += '[';
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (i > 0) out += ", ";
        out += args[i].to_string();
    }
    out += ']';
    return out;
}

TypeAnnotation TypeAnnotation::clone() const { return TypeAnnotation{name, clone_all(args), span}; }

Expr Expr::clone() const { return Expr{clone_node(node), span}; }

Block Block::clone() const { return Block{clone_all(statements), span}; }

Stmt Stmt::clone() const { return Stmt{clone_node(node), span}; }

Param Param::clone() const { return Param{name, type_annotation.clone(), span}; }

FunctionDecl FunctionDecl::clone() const {
    return FunctionDecl{name, clone_all(params), clone_opt(return_type), body.clone(), span};
}

ExternFunctionDecl ExternFunctionDecl::clone() const {
    return ExternFunctionDecl{abi, name, clone_all(params), clone_opt(return_type), link_name, span};
}

StructDecl StructDecl::clone() const { return StructDecl{name, clone_all(fields), span}; }

const Span& Item::span() const {
    return std::visit([](const auto& n) -> const Span& { return n.span; }, node);
}

Item Item::clone() const {
    return std::visit(
        [](const auto& n) -> Item {
            using T = std::decay_t<decltype(n)>;
            if constexpr (std::is_same_v<T, IncludeDecl>) {
                return Item{n};
            } else {
                return Item{n.clone()};
            }
        },
        node);
}

Program Program::clone() const { return Program{clone_all(items), span}; }

}  // namespace orlith
