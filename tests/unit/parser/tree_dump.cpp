/*
 * Renders parsed syntax trees as compact single-line text, so parser tests can compare structure
 * with plain string equality. Each dump overload visits one variant and recurses into the others:
 * items may hold statements, and statements hold expressions and blocks. parse runs the lexer and
 * then the parser, turning either stage's error into text. parse_dump returns that text in place
 * of a dump, so one expected string can cover both success and failure.
 */
#include "tree_dump.h"

#include <type_traits>

#include "common/float_text.h"
#include "lexer/lexer.h"

namespace orlith::testing {

namespace {

// Places sep only between neighbours, so an empty vector gives an empty string; this lets callers
// print [] or (call f) without stray spaces.
template <typename T>
std::string join(const std::vector<T>& nodes, const char* sep = " ") {
    std::string out;
    for (const auto& n : nodes) {
        if (!out.empty()) out += sep;
        out += dump(n);
    }
    return out;
}

// A missing annotation adds nothing; otherwise a colon, a space and the annotation's own text
// follow the name.
std::string dump_type(const std::optional<TypeAnnotation>& type) {
    return type ? ": " + type->to_string() : "";
}

// Each entry prints as name: type, separated by commas; struct fields reuse this because they are
// held as the same Param type.
std::string dump_params(const std::vector<Param>& params) {
    std::string out;
    for (const auto& p : params) {
        if (!out.empty()) out += ", ";
        out += p.name + ": " + p.type_annotation.to_string();
    }
    return out;
}

// The f suffix keeps a float apart from an integer with the same digits; string contents are
// quoted as stored, without escaping.
std::string dump_literal(const Literal& lit) {
    switch (lit.kind()) {
        case LiteralKind::Int:
            return std::to_string(lit.as_int());
        case LiteralKind::Float:
            return float_text(lit.as_float()) + "f";
        case LiteralKind::String:
            return "\"" + lit.as_string() + "\"";
        case LiteralKind::Bool:
            return lit.as_bool() ? "true" : "false";
        case LiteralKind::Null:
            return "null";
    }
    return "?";
}

}  // namespace

std::string dump(const Expr& expr) {
    return std::visit(
        [](const auto& n) -> std::string {
            using T = std::decay_t<decltype(n)>;
            if constexpr (std::is_same_v<T, Literal>) {
                return dump_literal(n);
            } else if constexpr (std::is_same_v<T, IdentifierExpr>) {
                return n.name;
            } else if constexpr (std::is_same_v<T, BinaryExpr>) {
                // The operator goes first inside parentheses, so precedence and associativity show
                // up as nesting.
                return "(" + std::string(ast::binary_op_name(n.op)) + " " + dump(*n.left) + " " +
                       dump(*n.right) + ")";
            } else if constexpr (std::is_same_v<T, UnaryExpr>) {
                // Only Neg is named; any other unary operator prints as Not.
                return std::string(n.op == UnaryOp::Neg ? "(Neg " : "(Not ") + dump(*n.operand) + ")";
            } else if constexpr (std::is_same_v<T, CallExpr>) {
                return "(call " + dump(*n.callee) + (n.args.empty() ? "" : " " + join(n.args)) + ")";
            } else if constexpr (std::is_same_v<T, MemberExpr>) {
                return "(. " + dump(*n.object) + " " + n.field + ")";
            } else if constexpr (std::is_same_v<T, ListExpr>) {
                return "[" + join(n.elements) + "]";
            } else if constexpr (std::is_same_v<T, MapExpr>) {
                // Entries print as key:value, with no spaces around the colon and one space
                // between entries, e.g. {1:2 3:4}; an empty map gives {}.
                std::string out;
                for (const auto& e : n.entries)
                    out += (out.empty() ? "" : " ") + dump(e.key) + ":" + dump(e.value);
                return "{" + out + "}";
            } else if constexpr (std::is_same_v<T, TupleExpr>) {
                // The space appears only before elements, so an empty tuple is (tuple).
                return "(tuple" + std::string(n.elements.empty() ? "" : " ") + join(n.elements) + ")";
            } else if constexpr (std::is_same_v<T, IndexExpr>) {
                return "(index " + dump(*n.object) + " " + dump(*n.index) + ")";
            } else {
                // Every alternative not matched above lands here, so a new expression kind without
                // its own branch must have an inner member or this will not compile.
                return "(group " + dump(*n.inner) + ")";
            }
        },
        expr.node);
}

// Statements are joined with a semicolon and a space, e.g. {x = 1; return x}.
std::string dump(const Block& block) { return "{" + join(block.statements, "; ") + "}"; }

std::string dump(const Stmt& stmt) {
    return std::visit(
        [](const auto& n) -> std::string {
            using T = std::decay_t<decltype(n)>;
            if constexpr (std::is_same_v<T, LetStmt>) {
                return "let " + n.name + dump_type(n.type_annotation) + " = " + dump(n.value);
            } else if constexpr (std::is_same_v<T, AssignStmt>) {
                return n.name + " = " + dump(n.value);
            } else if constexpr (std::is_same_v<T, MemberAssignStmt>) {
                return dump(n.object) + "." + n.field + " = " + dump(n.value);
            } else if constexpr (std::is_same_v<T, IndexAssignStmt>) {
                return dump(n.object) + "[" + dump(n.index) + "] = " + dump(n.value);
            } else if constexpr (std::is_same_v<T, IfStmt>) {
                // elif branches follow in source order, and the else part is appended only when
                // present.
                std::string out = "if " + dump(n.condition) + " " + dump(n.then_block);
                for (const auto& b : n.elif_branches)
                    out += " elif " + dump(b.condition) + " " + dump(b.body);
                if (n.else_block) out += " else " + dump(*n.else_block);
                return out;
            } else if constexpr (std::is_same_v<T, WhileStmt>) {
                return "while " + dump(n.condition) + " " + dump(n.body);
            } else if constexpr (std::is_same_v<T, ForStmt>) {
                return "for " + n.variable + " in " + dump(n.iterable) + " " + dump(n.body);
            } else if constexpr (std::is_same_v<T, ReturnStmt>) {
                return n.value ? "return " + dump(*n.value) : "return";
            } else if constexpr (std::is_same_v<T, ExprStmt>) {
                return dump(n.expr);
            } else if constexpr (std::is_same_v<T, BreakStmt>) {
                return "break";
            } else if constexpr (std::is_same_v<T, ContinueStmt>) {
                return "continue";
            } else if constexpr (std::is_same_v<T, TryStmt>) {
                // Without a catch variable the text reads try {...} catch {...}.
                return "try " + dump(n.body) + " catch" + (n.catch_variable ? " " + *n.catch_variable : "") +
                       " " + dump(n.catch_body);
            } else {
                // Any statement kind not matched above prints as throw with its value.
                return "throw " + dump(n.value);
            }
        },
        stmt.node);
}

std::string dump(const Item& item) {
    return std::visit(
        [](const auto& n) -> std::string {
            using T = std::decay_t<decltype(n)>;
            if constexpr (std::is_same_v<T, FunctionDecl>) {
                // The arrow and return type appear only when one is declared.
                return "fn " + n.name + "(" + dump_params(n.params) + ")" +
                       (n.return_type ? " -> " + n.return_type->to_string() : "") + " " + dump(n.body);
            } else if constexpr (std::is_same_v<T, ExternFunctionDecl>) {
                // Extern declarations show their ABI in quotes and end at the signature, with no
                // body.
                return "extern \"" + n.abi + "\" fn " + n.name + "(" + dump_params(n.params) + ")" +
                       (n.return_type ? " -> " + n.return_type->to_string() : "");
            } else if constexpr (std::is_same_v<T, StructDecl>) {
                return "struct " + n.name + " {" + dump_params(n.fields) + "}";
            } else if constexpr (std::is_same_v<T, Stmt>) {
                return dump(n);
            } else {
                // Every remaining item kind prints as an include of its path.
                return "include \"" + n.path + "\"";
            }
        },
        item.node);
}

// Items are joined by newlines, one line per top-level item.
std::string dump(const Program& program) { return join(program.items, "\n"); }

// A lexing error returns before parsing starts; both stages' errors become their to_string text,
// so callers handle a single error type.
Result<Program, std::string> parse(const std::string& source) {
    auto tokens = Lexer(source).tokenize();
    if (!tokens) return err(tokens.error().to_string());
    auto program = Parser(std::move(tokens).value()).parse_program();
    if (!program) return err(program.error().to_string());
    return std::move(program).value();
}

std::string parse_dump(const std::string& source) {
    auto program = parse(source);
    return program ? dump(program.value()) : program.error();
}

}  // namespace orlith::testing
