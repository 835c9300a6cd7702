/*
 * Deep-copies and destroys syntax trees without one level of recursion per chain link, and
 * supplies the operator debug names and the origin texts that messages use. The clone_into
 * overloads fill a target node that already exists rather than returning one. The expression
 * overload follows each chain link (left operand, callee, object) with a loop and recurses only
 * into the other operands, and the public clone() of Expr, Stmt and Block wrap it. Declarations,
 * parameters, type annotations and items copy member by member through clone_all and clone_opt.
 * Expr's destructor uses take_owned to move pointer-held children onto a vector and free them one
 * at a time, so a long chain never recurses per link.
 */
#include "ast/ast.h"

#include <type_traits>
#include <vector>

namespace orlith {

namespace ast {

// The cases come from the same ORLITH_BINARY_OPS list as the enum, so every operator has its name
// here; "?" is reached only by a value outside the enum.
std::string_view binary_op_name(BinaryOp op) {
    switch (op) {
#define ORLITH_BINARY_OP_NAME(v, name) \
    case BinaryOp::v:                  \
        return name;
        ORLITH_BINARY_OPS(ORLITH_BINARY_OP_NAME)
#undef ORLITH_BINARY_OP_NAME
    }
    return "?";
}

}  // namespace ast

namespace {

// Copies are built in place, child by child, so each level of a deep tree
// costs one small frame.
void clone_into(const Expr& src, Expr& dst);
// Declared ahead because the overloads call one another: statements hold expressions and blocks,
// and blocks hold statements.
void clone_into(const Stmt& src, Stmt& dst);
void clone_into(const Block& src, Block& dst);

template <typename T>
std::vector<T> clone_all(const std::vector<T>& nodes) {
    std::vector<T> out;
    out.reserve(nodes.size());
    for (const auto& n : nodes) out.push_back(n.clone());
    return out;
}

template <typename T>
void clone_all_into(const std::vector<T>& src, std::vector<T>& dst) {
    // Each element is made empty in dst and then filled in place, so no whole node is returned and
    // moved; the reserve sizes dst once for all of them.
    dst.reserve(src.size());
    for (const auto& n : src) clone_into(n, dst.emplace_back());
}

template <typename T>
std::optional<T> clone_opt(const std::optional<T>& node) {
    if (!node) return std::nullopt;
    return node->clone();
}

ExprPtr clone_ptr(const ExprPtr& e) {
    // A null child stays null; otherwise a new heap node is filled in place.
    if (!e) return nullptr;
    auto out = std::make_unique<Expr>();
    clone_into(*e, *out);
    return out;
}

// Down a chain with a loop: each link's node is made in place, its other
// operands copied (they recurse only as deep as the source nests), and the
// loop goes on into the link it owns.
void clone_into(const Expr& source, Expr& target) {
    const Expr* src = &source;
    Expr* dst = &target;
    while (src != nullptr) {
        dst->span = src->span;
        // Set only by the four chain kinds, to the source's link and the copy's empty slot for it;
        // left null, they end the loop.
        const Expr* next = nullptr;
        ExprPtr* next_slot = nullptr;
        switch (src->kind()) {
            case ExprKind::Literal:
                dst->node.emplace<Literal>(*src->as<Literal>());
                break;
            case ExprKind::Identifier:
                dst->node.emplace<IdentifierExpr>(*src->as<IdentifierExpr>());
                break;
            case ExprKind::Binary: {
                const auto& s = *src->as<BinaryExpr>();
                auto& d = dst->node.emplace<BinaryExpr>();
                d.op = s.op;
                // The right operand is copied by recursion and the left is followed by the loop:
                // for (a + b) + c the first pass copies c, the second b, and the third copies a
                // and stops, so the recursion depth stays one however long the chain.
                d.right = clone_ptr(s.right);
                next = s.left.get();
                next_slot = &d.left;
                break;
            }
            case ExprKind::Unary: {
                const auto& s = *src->as<UnaryExpr>();
                auto& d = dst->node.emplace<UnaryExpr>();
                d.op = s.op;
                d.operand = clone_ptr(s.operand);
                break;
            }
            case ExprKind::Call: {
                const auto& s = *src->as<CallExpr>();
                auto& d = dst->node.emplace<CallExpr>();
                clone_all_into(s.args, d.args);
                next = s.callee.get();
                next_slot = &d.callee;
                break;
            }
            case ExprKind::Member: {
                const auto& s = *src->as<MemberExpr>();
                auto& d = dst->node.emplace<MemberExpr>();
                d.field = s.field;
                next = s.object.get();
                next_slot = &d.object;
                break;
            }
            case ExprKind::List:
                clone_all_into(src->as<ListExpr>()->elements, dst->node.emplace<ListExpr>().elements);
                break;
            case ExprKind::Map: {
                auto& d = dst->node.emplace<MapExpr>();
                d.entries.reserve(src->as<MapExpr>()->entries.size());
                for (const auto& e : src->as<MapExpr>()->entries) {
                    auto& entry = d.entries.emplace_back();
                    clone_into(e.key, entry.key);
                    clone_into(e.value, entry.value);
                    // clone_into sets only the key's and the value's own spans, so the entry's
                    // span, covering both, is copied here.
                    entry.span = e.span;
                }
                break;
            }
            case ExprKind::Tuple:
                clone_all_into(src->as<TupleExpr>()->elements, dst->node.emplace<TupleExpr>().elements);
                break;
            case ExprKind::Index: {
                const auto& s = *src->as<IndexExpr>();
                auto& d = dst->node.emplace<IndexExpr>();
                d.index = clone_ptr(s.index);
                next = s.object.get();
                next_slot = &d.object;
                break;
            }
            case ExprKind::Grouping:
                dst->node.emplace<GroupingExpr>().inner = clone_ptr(src->as<GroupingExpr>()->inner);
                break;
        }
        // Every node but the four chain kinds is finished once it is built.
        if (next == nullptr) return;
        *next_slot = std::make_unique<Expr>();
        dst = next_slot->get();
        src = next;
    }
}

// Moves the children `e` owns through pointers into `out`.
void take_owned(Expr& e, std::vector<ExprPtr>& out) {
    auto take = [&out](ExprPtr& p) {
        // Null pointers are skipped, so pending holds only live nodes.
        if (p) out.push_back(std::move(p));
    };
    // Only children held through pointers are taken; call arguments and list, map and tuple
    // elements stay and are freed with their node in the ordinary way.
    switch (e.kind()) {
        case ExprKind::Binary: {
            auto& b = *e.as<BinaryExpr>();
            take(b.left);
            take(b.right);
            return;
        }
        case ExprKind::Unary: take(e.as<UnaryExpr>()->operand); return;
        case ExprKind::Call: take(e.as<CallExpr>()->callee); return;
        case ExprKind::Member: take(e.as<MemberExpr>()->object); return;
        case ExprKind::Index: {
            auto& i = *e.as<IndexExpr>();
            take(i.object);
            take(i.index);
            return;
        }
        case ExprKind::Grouping: take(e.as<GroupingExpr>()->inner); return;
        default: return;
    }
}

void clone_into(const Block& src, Block& dst) {
    dst.span = src.span;
    clone_all_into(src.statements, dst.statements);
}

void clone_if(const IfStmt& s, IfStmt& d) {
    clone_into(s.condition, d.condition);
    clone_into(s.then_block, d.then_block);
    d.elif_branches.reserve(s.elif_branches.size());
    for (const auto& b : s.elif_branches) {
        auto& branch = d.elif_branches.emplace_back();
        clone_into(b.condition, branch.condition);
        clone_into(b.body, branch.body);
        branch.span = b.span;
    }
    // An else block is made only when the source has one, so an absent else stays absent.
    if (s.else_block) clone_into(*s.else_block, d.else_block.emplace());
}

void clone_into(const Stmt& src, Stmt& dst) {
    dst.span = src.span;
    switch (src.kind()) {
        case StmtKind::Let: {
            const auto& s = *src.as<LetStmt>();
            auto& d = dst.node.emplace<LetStmt>();
            d.name = s.name;
            d.type_annotation = clone_opt(s.type_annotation);
            clone_into(s.value, d.value);
            return;
        }
        case StmtKind::Assign: {
            const auto& s = *src.as<AssignStmt>();
            auto& d = dst.node.emplace<AssignStmt>();
            d.name = s.name;
            clone_into(s.value, d.value);
            return;
        }
        case StmtKind::MemberAssign: {
            const auto& s = *src.as<MemberAssignStmt>();
            auto& d = dst.node.emplace<MemberAssignStmt>();
            clone_into(s.object, d.object);
            d.field = s.field;
            clone_into(s.value, d.value);
            return;
        }
        case StmtKind::IndexAssign: {
            const auto& s = *src.as<IndexAssignStmt>();
            auto& d = dst.node.emplace<IndexAssignStmt>();
            clone_into(s.object, d.object);
            clone_into(s.index, d.index);
            clone_into(s.value, d.value);
            return;
        }
        case StmtKind::If:
            clone_if(*src.as<IfStmt>(), dst.node.emplace<IfStmt>());
            return;
        case StmtKind::While: {
            const auto& s = *src.as<WhileStmt>();
            auto& d = dst.node.emplace<WhileStmt>();
            clone_into(s.condition, d.condition);
            clone_into(s.body, d.body);
            return;
        }
        case StmtKind::For: {
            const auto& s = *src.as<ForStmt>();
            auto& d = dst.node.emplace<ForStmt>();
            d.variable = s.variable;
            clone_into(s.iterable, d.iterable);
            clone_into(s.body, d.body);
            return;
        }
        case StmtKind::Return: {
            const auto& s = *src.as<ReturnStmt>();
            auto& d = dst.node.emplace<ReturnStmt>();
            // A bare return stays without a value.
            if (s.value) clone_into(*s.value, d.value.emplace());
            return;
        }
        case StmtKind::Expr:
            clone_into(src.as<ExprStmt>()->expr, dst.node.emplace<ExprStmt>().expr);
            return;
        case StmtKind::Break:
            // Nothing to copy but the span set above.
            dst.node.emplace<BreakStmt>();
            return;
        case StmtKind::Continue:
            dst.node.emplace<ContinueStmt>();
            return;
        case StmtKind::Try: {
            const auto& s = *src.as<TryStmt>();
            auto& d = dst.node.emplace<TryStmt>();
            clone_into(s.body, d.body);
            d.catch_variable = s.catch_variable;
            clone_into(s.catch_body, d.catch_body);
            return;
        }
        case StmtKind::Throw:
            clone_into(src.as<ThrowStmt>()->value, dst.node.emplace<ThrowStmt>().value);
            return;
    }
}

}  // namespace

std::string TypeAnnotation::to_string() const {
    // Nested arguments print through their own to_string, so Map[String, List[Int]] comes back as
    // that text.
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

// Arguments are deep-copied through their own clone(), to any depth of nesting.
TypeAnnotation TypeAnnotation::clone() const { return TypeAnnotation{name, clone_all(args), span}; }

Expr::~Expr() {
    // Only a link that has a link of its own needs the loop; short trees go
    // the ordinary way without allocating.
    const Expr* link = ast::chain_link(*this);
    // A leaf or a single link returns here: for a + b the ordinary member destructors free a one
    // level down, but a + b + c goes through the loop.
    if (link == nullptr || ast::chain_link(*link) == nullptr) return;
    std::vector<ExprPtr> pending;
    // Each popped node has its own pointer children taken before it is freed at the end of the
    // pass, so its destructor finds no link and returns at once; the chain is freed by growing
    // pending, not the call stack.
    take_owned(*this, pending);
    while (!pending.empty()) {
        ExprPtr e = std::move(pending.back());
        pending.pop_back();
        take_owned(*e, pending);
    }
}

Expr Expr::clone() const {
    Expr out;
    clone_into(*this, out);
    return out;
}

Block Block::clone() const {
    Block out;
    clone_into(*this, out);
    return out;
}

Stmt Stmt::clone() const {
    Stmt out;
    clone_into(*this, out);
    return out;
}

Param Param::clone() const { return Param{name, type_annotation.clone(), span}; }

FunctionDecl FunctionDecl::clone() const {
    return FunctionDecl{name, clone_all(params), clone_opt(return_type), body.clone(), span};
}

ExternFunctionDecl ExternFunctionDecl::clone() const {
    return ExternFunctionDecl{abi, name, clone_all(params), clone_opt(return_type), link_name, span};
}

StructDecl StructDecl::clone() const { return StructDecl{name, clone_all(fields), span}; }

const Span& Item::span() const {
    // Every alternative has a span member, so the visitor needs no case per kind.
    return std::visit([](const auto& n) -> const Span& { return n.span; }, node);
}

Item Item::clone() const {
    return std::visit(
        [this](const auto& n) -> Item {
            using T = std::decay_t<decltype(n)>;
            // An include has no children and no clone(), so it is copied as it is; every other
            // alternative is deep-copied, and the origin goes with both.
            if constexpr (std::is_same_v<T, IncludeDecl>) {
                return Item{n, origin};
            } else {
                return Item{n.clone(), origin};
            }
        },
        node);
}

std::string origin_name(std::string_view origin) {
    constexpr std::string_view kModule = "std:";
    if (origin.starts_with(kModule)) return "standard module '" + std::string(origin) + "'";
    return "'" + std::string(origin) + "'";
}

std::string origin_prefix(std::string_view origin) {
    return origin.empty() ? std::string() : "In " + origin_name(origin) + ": ";
}

// Items keep their origins through Item::clone.
Program Program::clone() const { return Program{clone_all(items), span}; }

}  // namespace orlith
