// The type checker. Used whole (construct, check_program once, report the
// first TypeError) or, by the compilers, as a type oracle: fill it with
// check_program, mirror the scopes of the code being compiled with
// enter_scope / define_variable / exit_scope (resolving parameter annotations
// with semantics::resolve_type_annotation), and ask check_expr for the static
// type of any expression. check_expr never changes the checker; a filled
// checker is a plain value and copies deeply.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ast/ast.h"
#include "semantics/signatures.h"
#include "semantics/string_map.h"
#include "semantics/type.h"
#include "semantics/type_error.h"

namespace orlith {

class TypeChecker {
public:
    // One empty global scope, no return type, loop depth 0, and the built-in
    // signature table in the function table.
    TypeChecker();

    // Checks a whole include-expanded program: structs, then function and
    // extern signatures, then bodies and top-level statements in source order.
    // Stops at the first error. On success only the global scope remains, with
    // the variables top-level `let`s defined.
    Result<void, TypeError> check_program(const Program& program);

    // Checks one statement in the current scopes (a `let` defines its variable
    // in the innermost scope).
    Result<void, TypeError> check_statement(const Stmt& statement);

    // The static type of an expression in the current state. Reads the scopes
    // and the two tables and changes nothing.
    TypeResult<Type> check_expr(const Expr& expression) const;

    // The operand through which the checker goes on along a chain: the
    // ast::chain_link of `expression`, except that a method call goes on to
    // its receiver (its callee is never read as a value) and a call of a name
    // ends the chain.
    static const Expr* checked_link(const Expr& expression);
    // check_expr for the chain `top` starts, keeping its links (`top` first,
    // along checked_link) and the types of the innermost ones: types[k] is the
    // type of links[links.size() - 1 - k], for as many as check.
    void chain_types(const Expr& top, std::vector<const Expr*>& links, std::vector<Type>& types) const;

    void enter_scope();
    // Removes the innermost scope; the global scope is never removed.
    void exit_scope();
    // Binds `name` in the innermost scope, replacing a binding of that scope.
    void define_variable(std::string name, Type type);
    // The type of the innermost binding of `name`; functions are not looked at.
    std::optional<Type> lookup_variable(std::string_view name) const;

    // May a value of type `actual` be used where `expected` is required?
    // Equal types, Any on either side, null into a struct type, and lists,
    // maps and tuples element by element. Reads no checker state.
    static bool types_compatible(const Type& expected, const Type& actual);

    // The type of a binary operation over operands of these types; none when
    // the operator does not apply to them.
    static std::optional<Type> binary_type(BinaryOp op, const Type& left, const Type& right);

    // The function that the method call `object.method(...)` on a struct value
    // runs: "S_method" if it exists and its first parameter takes an S, else
    // "method" on the same terms; nothing when neither fits (the call is then
    // checked as a call of the member read as a value).
    std::optional<std::string> struct_method_target(const Type& object, std::string_view method) const;

    // Read access to the tables and the state.
    const FunctionSignature* function(std::string_view name) const;
    const StructSignature* struct_signature(std::string_view name) const;
    std::size_t function_count() const { return functions_.size(); }
    std::size_t struct_count() const { return structs_.size(); }
    std::size_t scope_count() const { return scopes_.size(); }
    const std::optional<Type>& current_return_type() const { return current_return_type_; }
    std::size_t loop_depth() const { return loop_depth_; }

    // How deeply statements and expressions may nest before checking stops
    // with an error instead of recursing further. The parser refuses nesting
    // beyond 200 levels, so parsed programs stay below; this guards trees built
    // by other means. Operator chains and postfix chains take no levels.
    static constexpr unsigned kMaxNesting = 256;
    // How deeply a type may nest before the expression making it is refused.
    static constexpr std::size_t kMaxTypeDepth = 256;

private:
    class ExprChecker;

    void register_builtins();

    Result<void, TypeError> register_struct(const StructDecl& decl);
    Result<void, TypeError> register_function(const FunctionDecl& decl);
    Result<void, TypeError> register_extern(const ExternFunctionDecl& decl);
    Result<void, TypeError> register_signature(const std::string& name, const std::vector<Param>& params,
                                               const std::optional<TypeAnnotation>& return_type,
                                               const Span& span, bool is_extern);
    Result<void, TypeError> check_function_body(const FunctionDecl& decl);

    Result<void, TypeError> check_stmt(const Stmt& statement, unsigned depth);
    Result<void, TypeError> check_block(const Block& block, unsigned depth);
    Result<void, TypeError> check_block_in_scope(const Block& block, unsigned depth);
    Result<void, TypeError> check_let(const Stmt& statement, const LetStmt& let, unsigned depth);
    Result<void, TypeError> check_assign(const Stmt& statement, const AssignStmt& assign, unsigned depth);
    Result<void, TypeError> check_member_assign(const Stmt& statement, const MemberAssignStmt& assign,
                                                unsigned depth);
    Result<void, TypeError> check_index_assign(const Stmt& statement, const IndexAssignStmt& assign,
                                               unsigned depth);
    Result<void, TypeError> check_if(const IfStmt& stmt, unsigned depth);
    Result<void, TypeError> check_while(const WhileStmt& stmt, unsigned depth);
    Result<void, TypeError> check_for(const Stmt& statement, const ForStmt& stmt, unsigned depth);
    Result<void, TypeError> check_return(const Stmt& statement, const ReturnStmt& ret, unsigned depth);
    Result<void, TypeError> check_try(const TryStmt& stmt, unsigned depth);

    // define_variable for a variable or parameter the program declares (`what`
    // says which), refusing a function under a name that every engine calls
    // as a built-in, or that an extern declares: a call by that name would
    // not reach it on every engine.
    Result<void, TypeError> declare_variable(std::string_view what, const std::string& name, Type type,
                                             const Span& span);

    TypeResult<Type> expr_type(const Expr& expression, unsigned depth) const;
    // The display of a declaration's span, with its file when that is not
    // the file of the item being checked.
    std::string declared_at(const Span& span, const std::string& origin) const;
    const Type* find_variable(std::string_view name) const;

    std::vector<StringMap<Type>> scopes_;
    std::optional<Type> current_return_type_;
    StringMap<FunctionSignature> functions_;
    StringMap<StructSignature> structs_;
    std::size_t loop_depth_ = 0;
    // The origin of the item check_program is at; empty outside it.
    std::string_view item_origin_;
};

namespace semantics {

// A written type as a Type: Int, Float, Bool, String, Unit, List[T],
// Map[K, V], Tuple[...]; any other name is the struct type of that name
// (declared or not). Reads no checker state.
TypeResult<Type> resolve_type_annotation(const TypeAnnotation& annotation);

// Whether resolve_type_annotation gives this name a built-in type rather
// than the struct type of that name.
bool is_builtin_type_name(std::string_view name);

}  // namespace semantics
}  // namespace orlith
