// The syntax tree: the one representation of a program between the parser
// and everything that reads it (checker, engines, compiler, tools).
//
// Each node owns its children outright (no sharing, no parent links). Nodes
// are move-only; `clone()` makes a deep copy. Every Expr and Stmt carries its
// Span in the wrapper, so a consumer can report a position without knowing
// the variant. Nothing here is typed or resolved: names are plain texts.
//
// Nodes are plain aggregates built by the parser:
//   Expr{BinaryExpr{make_expr(...), BinaryOp::Add, make_expr(...)}, span}
// and inspected with kind() and as<T>():
//   if (const auto* bin = expr.as<BinaryExpr>()) ...
//   switch (expr.kind()) { case ExprKind::Binary: ... }
//
// Tree depth is bounded by the parser's nesting limit, except along a chain
// (ast::chain_link), which walks and the destructor follow with a loop.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "lexer/span.h"

namespace orlith {

struct Expr;
struct Stmt;
using ExprPtr = std::unique_ptr<Expr>;

// ---------------------------------------------------------------- types

// A type as written: `Int`, `Map[String, List[Int]]`, `[Int]` (name "List"),
// `(Int, String)` (name "Tuple"). Names are not validated.
struct TypeAnnotation {
    std::string name;
    std::vector<TypeAnnotation> args;
    Span span;

    // The name alone, or "Name[Arg, Arg]" with ", " between arguments.
    std::string to_string() const;
    TypeAnnotation clone() const;
};

// ---------------------------------------------------------------- operators

// X(variant, debug name)
#define ORLITH_BINARY_OPS(X) \
    X(Add, "Add")            \
    X(Sub, "Sub")            \
    X(Mul, "Mul")            \
    X(Div, "Div")            \
    X(Mod, "Mod")            \
    X(Eq, "Eq")              \
    X(NotEq, "NotEq")        \
    X(Lt, "Lt")              \
    X(LtEq, "LtEq")          \
    X(Gt, "Gt")              \
    X(GtEq, "GtEq")          \
    X(And, "And")            \
    X(Or, "Or")

enum class BinaryOp : std::uint8_t {
#define ORLITH_BINARY_OP_ENUM(op, name) op,
    ORLITH_BINARY_OPS(ORLITH_BINARY_OP_ENUM)
#undef ORLITH_BINARY_OP_ENUM
};

enum class UnaryOp : std::uint8_t { Neg, Not };

namespace ast {
// Debug text form of a BinaryOp: the bare variant name ("Add", "NotEq", ...).
std::string_view binary_op_name(BinaryOp op);
}  // namespace ast

// ---------------------------------------------------------------- expressions

struct NullValue {
    bool operator==(const NullValue&) const = default;
};

enum class LiteralKind : std::uint8_t { Int, Float, String, Bool, Null };

// Alternatives in LiteralKind order.
struct Literal {
    std::variant<std::int64_t, double, std::string, bool, NullValue> value;

    LiteralKind kind() const { return static_cast<LiteralKind>(value.index()); }
    std::int64_t as_int() const { return std::get<0>(value); }
    double as_float() const { return std::get<1>(value); }
    const std::string& as_string() const { return std::get<2>(value); }
    bool as_bool() const { return std::get<3>(value); }

    static Literal make_int(std::int64_t v) { return Literal{decltype(value)(std::in_place_index<0>, v)}; }
    static Literal make_float(double v) { return Literal{decltype(value)(std::in_place_index<1>, v)}; }
    static Literal make_string(std::string v) {
        return Literal{decltype(value)(std::in_place_index<2>, std::move(v))};
    }
    static Literal make_bool(bool v) { return Literal{decltype(value)(std::in_place_index<3>, v)}; }
    static Literal make_null() { return Literal{decltype(value)(std::in_place_index<4>)}; }
};

struct IdentifierExpr {
    std::string name;
};

struct BinaryExpr {
    ExprPtr left;
    BinaryOp op;
    ExprPtr right;
};

struct UnaryExpr {
    UnaryOp op;
    ExprPtr operand;
};

struct CallExpr {
    ExprPtr callee;
    std::vector<Expr> args;
};

// `object.field`; for tuple access the field is the index's decimal digits ("0", "1", ...).
// A method call is a CallExpr whose callee is a MemberExpr.
struct MemberExpr {
    ExprPtr object;
    std::string field;
};

struct ListExpr {
    std::vector<Expr> elements;
};

struct MapEntry;
struct MapExpr {
    std::vector<MapEntry> entries;  // source order; a repeated key gives two entries
};

struct TupleExpr {
    std::vector<Expr> elements;
};

struct IndexExpr {
    ExprPtr object;
    ExprPtr index;
};

// Parentheses around one expression; kept in the tree.
struct GroupingExpr {
    ExprPtr inner;
};

// In variant order of Expr::node.
enum class ExprKind : std::uint8_t {
    Literal,
    Identifier,
    Binary,
    Unary,
    Call,
    Member,
    List,
    Map,
    Tuple,
    Index,
    Grouping
};

struct Expr {
    using Node = std::variant<Literal, IdentifierExpr, BinaryExpr, UnaryExpr, CallExpr, MemberExpr, ListExpr,
                              MapExpr, TupleExpr, IndexExpr, GroupingExpr>;
    Node node;
    Span span;

    Expr() = default;
    Expr(Node n, Span s);
    Expr(Expr&&) = default;
    Expr& operator=(Expr&&) = default;
    // Takes a chain apart link by link (see ast::chain_link), so a chain of
    // any length is destroyed without recursing once per link.
    ~Expr();

    ExprKind kind() const { return static_cast<ExprKind>(node.index()); }
    template <typename T>
    bool is() const {
        return std::holds_alternative<T>(node);
    }
    template <typename T>
    T* as() {
        return std::get_if<T>(&node);
    }
    template <typename T>
    const T* as() const {
        return std::get_if<T>(&node);
    }

    Expr clone() const;
};

struct MapEntry {
    Expr key;
    Expr value;
    Span span;  // start of the key to end of the value
};

// Here, where every alternative of the node is complete.
inline Expr::Expr(Node n, Span s) : node(std::move(n)), span(s) {}

inline ExprPtr make_expr(Expr e) { return std::make_unique<Expr>(std::move(e)); }

namespace ast {

// The operand a chain goes on through: the left side of a binary operator,
// the callee of a call, the object of a member access or an index; null for
// every other node. `a + b + c` is (a + b) + c and `x.f().g()` is
// ((x.f)()).g)(), so a flat chain of any length is one long line of these
// links while its other operands stay at the nesting the parser bounds:
// walks follow the links with a loop and recurse only into the rest.
inline const Expr* chain_link(const Expr& e) {
    switch (e.kind()) {
        case ExprKind::Binary: return std::get_if<BinaryExpr>(&e.node)->left.get();
        case ExprKind::Call: return std::get_if<CallExpr>(&e.node)->callee.get();
        case ExprKind::Member: return std::get_if<MemberExpr>(&e.node)->object.get();
        case ExprKind::Index: return std::get_if<IndexExpr>(&e.node)->object.get();
        default: return nullptr;
    }
}

// The links from `top` down: `top` first, the innermost link (the first
// operand of the chain, itself no link) last. Cleared first.
inline void chain_links(const Expr& top, std::vector<const Expr*>& out) {
    out.clear();
    for (const Expr* e = &top; e != nullptr; e = chain_link(*e)) out.push_back(e);
}

}  // namespace ast

// ---------------------------------------------------------------- statements

// An indented run of statements. Its span starts at the INDENT that opens
// it and ends at the end of the DEDENT that closes it.
struct Block {
    std::vector<Stmt> statements;
    Span span;

    Block clone() const;
};

struct LetStmt {
    std::string name;
    std::optional<TypeAnnotation> type_annotation;
    Expr value;
};

struct AssignStmt {
    std::string name;
    Expr value;
};

// `object.field = value`, the two parts of the member expression on the left.
struct MemberAssignStmt {
    Expr object;
    std::string field;
    Expr value;
};

// `object[index] = value`, the two parts of the index expression on the left.
struct IndexAssignStmt {
    Expr object;
    Expr index;
    Expr value;
};

struct ElifBranch {
    Expr condition;
    Block body;
    Span span;  // `elif` to the end of its block
};

struct IfStmt {
    Expr condition;
    Block then_block;
    std::vector<ElifBranch> elif_branches;
    std::optional<Block> else_block;
};

struct WhileStmt {
    Expr condition;
    Block body;
};

struct ForStmt {
    std::string variable;
    Expr iterable;
    Block body;
};

struct ReturnStmt {
    std::optional<Expr> value;
};

struct ExprStmt {
    Expr expr;
};

struct BreakStmt {};
struct ContinueStmt {};

struct TryStmt {
    Block body;
    std::optional<std::string> catch_variable;
    Block catch_body;
};

struct ThrowStmt {
    Expr value;
};

// In variant order of Stmt::node.
enum class StmtKind : std::uint8_t {
    Let,
    Assign,
    MemberAssign,
    IndexAssign,
    If,
    While,
    For,
    Return,
    Expr,
    Break,
    Continue,
    Try,
    Throw
};

struct Stmt {
    using Node = std::variant<LetStmt, AssignStmt, MemberAssignStmt, IndexAssignStmt, IfStmt, WhileStmt,
                              ForStmt, ReturnStmt, ExprStmt, BreakStmt, ContinueStmt, TryStmt, ThrowStmt>;
    Node node;
    Span span;

    StmtKind kind() const { return static_cast<StmtKind>(node.index()); }
    template <typename T>
    bool is() const {
        return std::holds_alternative<T>(node);
    }
    template <typename T>
    T* as() {
        return std::get_if<T>(&node);
    }
    template <typename T>
    const T* as() const {
        return std::get_if<T>(&node);
    }

    Stmt clone() const;
};

// ---------------------------------------------------------------- items

// A function parameter or a struct field: a name with its type.
struct Param {
    std::string name;
    TypeAnnotation type_annotation;
    Span span;  // the name to the end of the type

    Param clone() const;
};
using StructField = Param;

struct FunctionDecl {
    std::string name;
    std::vector<Param> params;
    std::optional<TypeAnnotation> return_type;
    Block body;
    Span span;  // `fn` to the end of the body

    FunctionDecl clone() const;
};

struct ExternFunctionDecl {
    std::string abi = "C";  // the string after `extern`, or "C"
    std::string name;
    std::vector<Param> params;
    std::optional<TypeAnnotation> return_type;
    std::optional<std::string> link_name;  // never set by the parser
    Span span;                             // `extern` to the end of the signature

    ExternFunctionDecl clone() const;
};

struct StructDecl {
    std::string name;
    std::vector<StructField> fields;
    Span span;

    StructDecl clone() const;
};

struct IncludeDecl {
    std::string path;  // the string literal's decoded value
    Span span;
};

// In variant order of Item::node.
enum class ItemKind : std::uint8_t { Function, ExternFunction, Struct, Statement, Include };

struct Item {
    using Node = std::variant<FunctionDecl, ExternFunctionDecl, StructDecl, Stmt, IncludeDecl>;
    Node node;
    // The file (its normalised path, as messages show it) or module (its
    // canonical "std:NAME") an include brought the item from; empty for the
    // items of the file that was loaded.
    std::string origin = {};

    ItemKind kind() const { return static_cast<ItemKind>(node.index()); }
    template <typename T>
    bool is() const {
        return std::holds_alternative<T>(node);
    }
    template <typename T>
    T* as() {
        return std::get_if<T>(&node);
    }
    template <typename T>
    const T* as() const {
        return std::get_if<T>(&node);
    }

    // The span of whichever declaration or statement this item holds.
    const Span& span() const;
    Item clone() const;
};

// How a message names an item's origin: "standard module 'std:NAME'" for a
// module, the quoted path for a file. Messages about another file than the
// one given begin with "In " and this name, as the loader's do.
std::string origin_name(std::string_view origin);
// "In {origin_name}: ", or nothing for the given file (an empty origin).
std::string origin_prefix(std::string_view origin);

struct Program {
    std::vector<Item> items;
    Span span;  // first token after leading line ends to the last token before end of input

    Program clone() const;
};

}  // namespace orlith
