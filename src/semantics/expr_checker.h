// The expression half of the checker, split off so the expression rules
// (check_expr.cpp) and the call rules (check_call.cpp) can share helpers.
// Internal to the semantics library.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "semantics/type_checker.h"

namespace orlith {

class TypeChecker::ExprChecker {
public:
    explicit ExprChecker(const TypeChecker& checker) : c_(checker) {}

    // Every recursive step goes through here: it bounds the nesting and the
    // depth of the types that come out.
    TypeResult<Type> check(const Expr& expr, unsigned depth) const;
    // The chain `expr` starts, with its links (`expr` first) into `links` and,
    // when `types` is given, the types of the links from the innermost up.
    TypeResult<Type> chain(const Expr& expr, unsigned depth, std::vector<const Expr*>& links,
                           std::vector<Type>* types) const;

private:
    TypeResult<Type> check_node(const Expr& expr, unsigned depth) const;
    // `type`, or "Type nested too deeply" at `expr` when it is too deep.
    TypeResult<Type> bounded(const Expr& expr, TypeResult<Type> type) const;
    // The type of a chain link whose operand (left side, callee, receiver or
    // object) has the type `operand`.
    TypeResult<Type> link_step(const Expr& expr, const Type& operand, unsigned depth) const;
    TypeResult<Type> identifier(const Expr& expr, const IdentifierExpr& id) const;
    TypeResult<Type> binary(const Expr& expr, const BinaryExpr& bin, const Type& left, unsigned depth) const;
    TypeResult<Type> unary(const Expr& expr, const UnaryExpr& un, unsigned depth) const;
    TypeResult<Type> list(const ListExpr& list, unsigned depth) const;
    TypeResult<Type> map(const MapExpr& map, unsigned depth) const;
    TypeResult<Type> tuple(const TupleExpr& tuple, unsigned depth) const;
    TypeResult<Type> index(const Expr& expr, const IndexExpr& idx, const Type& target, unsigned depth) const;

    // Reading `field` on a value of type `object`, at the member expression's span.
    TypeResult<Type> member_of(const Type& object, const std::string& field, const Span& span) const;

    // Calls (check_call.cpp): of a name, and of any other callee or a
    // method, whose callee or receiver has the type `operand`.
    TypeResult<Type> named_call(const Expr& expr, const CallExpr& call, unsigned depth) const;
    TypeResult<Type> call(const Expr& expr, const CallExpr& call, const Type& operand, unsigned depth) const;
    std::optional<TypeResult<Type>> special_call(const Expr& expr, const CallExpr& call,
                                                 unsigned depth) const;
    std::optional<TypeResult<Type>> method_call(const Expr& expr, const CallExpr& call, const Type& object,
                                                const std::string& method, unsigned depth) const;
    std::optional<TypeResult<Type>> struct_method_call(const Expr& expr, const CallExpr& call,
                                                       const Type& object, const std::string& method,
                                                       unsigned depth) const;
    TypeResult<Type> call_function_type(const Expr& expr, const CallExpr& call, const Type& callee,
                                        unsigned depth) const;
    // Checks the arguments against parameters[offset..] in order.
    Result<void, TypeError> check_arguments(const CallExpr& call, std::span<const Type> params,
                                            unsigned depth) const;

    const TypeChecker& c_;
};

namespace semantics {

// The function type of a built-in method of a String, List or Map value
// (for example fn(String) -> List[String] for split on a String), or nothing
// when the type has no method of that name.
std::optional<Type> builtin_method_type(const Type& object, std::string_view method);

}  // namespace semantics
}  // namespace orlith
