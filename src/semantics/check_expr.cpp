// Expression rules of the checker, except calls (check_call.cpp).
#include <charconv>
#include <cstdint>
#include <utility>
#include <vector>

#include "semantics/expr_checker.h"
#include "semantics/message.h"

namespace orlith {

using semantics::message;
using semantics::type_error;
using K = Type::Kind;

TypeResult<Type> TypeChecker::check_expr(const Expr& expression) const { return expr_type(expression, 0); }

TypeResult<Type> TypeChecker::expr_type(const Expr& expression, unsigned depth) const {
    return ExprChecker(*this).check(expression, depth);
}

// Returns the operand through which a chain continues, or nullptr when the expression has none and
// is checked as a leaf. For a method call such as x.f(), the receiver x is the link, so the call
// becomes one chain step on x's type. For a plain named call such as f(a), the result is nullptr
// and named_call handles it. All other kinds defer to ast::chain_link.
const Expr* TypeChecker::checked_link(const Expr& expr) {
    if (const auto* call = expr.as<CallExpr>()) {
        if (const auto* member = call->callee->as<MemberExpr>()) return member->object.get();
        if (call->callee->is<IdentifierExpr>()) return nullptr;
    }
    return ast::chain_link(expr);
}

// Fills links from the top expression down to its innermost operand, and fills types in the
// opposite order. types[0] is the type of links.back(), and each later entry is the type after one
// more link. If a step fails, types stops short at the last link that passed, and the error result
// itself is dropped.
void TypeChecker::chain_types(const Expr& top, std::vector<const Expr*>& links, std::vector<Type>& types) const {
    types.clear();
    (void)ExprChecker(*this).chain(top, 0, links, &types);
}

// Guards nesting depth first. A leaf (no link) is checked by check_node one level deeper and then
// bounded. Anything with a link goes to chain, which walks the whole chain iteratively.
TypeResult<Type> TypeChecker::ExprChecker::check(const Expr& expr, unsigned depth) const {
    if (depth >= kMaxNesting) return type_error(expr.span, "Expression nested too deeply");
    if (checked_link(expr) == nullptr) return bounded(expr, check_node(expr, depth + 1));
    std::vector<const Expr*> links;
    return chain(expr, depth, links, nullptr);
}

// A chain (a + b + c, x.f().g()) goes on through its first operand to any
// length: check that operand, then each link up from it, with a loop.
TypeResult<Type> TypeChecker::ExprChecker::chain(const Expr& expr, unsigned depth, std::vector<const Expr*>& links,
                                                 std::vector<Type>* types) const {
    if (depth >= kMaxNesting) return type_error(expr.span, "Expression nested too deeply");
    links.clear();
    // Example for x.f().g(): the top call's callee is a member, so its link is x.f(), whose link
    // is x. That gives links = [x.f().g(), x.f(), x].
    for (const Expr* e = &expr; e != nullptr; e = checked_link(*e)) links.push_back(e);
    // The innermost expression has no link, so check sends it to check_node rather than back into
    // chain. Depth therefore grows by a constant no matter how long the chain is.
    auto type = check(*links.back(), depth + 1);
    if (type && types) types->push_back(type.value());
    // rbegin() + 1 skips the innermost expression, which was already checked. The loop stops at
    // the first error, and that error is what the function returns.
    for (auto link = links.rbegin() + 1; type && link != links.rend(); ++link) {
        // Each step is bounded separately, so a type that grows past kMaxTypeDepth partway along
        // the chain is rejected at the link that made it too deep.
        type = bounded(**link, link_step(**link, type.value(), depth + 1));
        if (type && types) types->push_back(type.value());
    }
    return type;
}

// Types grow one level per literal or variable that wraps another; past this
// bound every later display, comparison or copy would recurse too deep.
TypeResult<Type> TypeChecker::ExprChecker::bounded(const Expr& expr, TypeResult<Type> type) const {
    // An error result passes through unchanged; only successful types are measured.
    if (type && type.value().depth() > kMaxTypeDepth) return type_error(expr.span, "Type nested too deeply");
    return type;
}

TypeResult<Type> TypeChecker::ExprChecker::link_step(const Expr& expr, const Type& operand,
                                                     unsigned depth) const {
    // operand is the already computed type of the link's first operand: the left side of a binary,
    // the object of a member access, the target of an index, or the receiver of a method call.
    switch (expr.kind()) {
        case ExprKind::Binary:
            return binary(expr, *expr.as<BinaryExpr>(), operand, depth);
        case ExprKind::Member:
            return member_of(operand, expr.as<MemberExpr>()->field, expr.span);
        case ExprKind::Index:
            return index(expr, *expr.as<IndexExpr>(), operand, depth);
        // Any kind other than these three is taken as a method call whose receiver type arrives as
        // operand.
        default:
            return call(expr, *expr.as<CallExpr>(), operand, depth);
    }
}

TypeResult<Type> TypeChecker::ExprChecker::check_node(const Expr& expr, unsigned depth) const {
    switch (expr.kind()) {
        case ExprKind::Grouping: {
            // Nested groupings are unwrapped in a loop, so ((((e)))) costs no extra depth and e is
            // checked at this same level.
            const Expr* inner = expr.as<GroupingExpr>()->inner.get();
            while (const auto* group = inner->as<GroupingExpr>()) inner = group->inner.get();
            return check(*inner, depth);
        }
        case ExprKind::Literal:
            switch (expr.as<Literal>()->kind()) {
                case LiteralKind::Int:
                    return Type::Int();
                case LiteralKind::Float:
                    return Type::Float();
                case LiteralKind::String:
                    return Type::String();
                case LiteralKind::Bool:
                    return Type::Bool();
                case LiteralKind::Null:
                    return Type::Null();
            }
            // Only reached for a literal kind outside the enumerated values.
            return Type::Null();
        case ExprKind::Identifier:
            return identifier(expr, *expr.as<IdentifierExpr>());
        case ExprKind::Unary:
            return unary(expr, *expr.as<UnaryExpr>(), depth);
        case ExprKind::Call:
            return named_call(expr, *expr.as<CallExpr>(), depth);
        // Binary, Member and Index are chain links that check() routes to chain. They fall out to
        // Unit only if they arrive here directly.
        case ExprKind::Binary:
        case ExprKind::Member:
            break;  // chain links: check() takes them
        case ExprKind::List:
            return list(*expr.as<ListExpr>(), depth);
        case ExprKind::Map:
            return map(*expr.as<MapExpr>(), depth);
        case ExprKind::Tuple:
            return tuple(*expr.as<TupleExpr>(), depth);
        case ExprKind::Index:
            break;
    }
    return Type::Unit();
}

TypeResult<Type> TypeChecker::ExprChecker::identifier(const Expr& expr, const IdentifierExpr& id) const {
    // A variable shadows a function of the same name. A bare function name evaluates to its
    // function type, so functions can be used as values.
    if (const Type* variable = c_.find_variable(id.name)) return *variable;
    if (const FunctionSignature* sig = c_.function(id.name)) return sig->function_type();
    return type_error(expr.span, message("Undefined variable '", id.name, "'"));
}

namespace {

bool both(const Type& a, const Type& b, K kind) { return a.is(kind) && b.is(kind); }

// The result type of `left op right`, or nothing when the operator refuses them.
std::optional<Type> binary_result(BinaryOp op, const Type& left, const Type& right) {
    switch (op) {
        case BinaryOp::Add:
            if (both(left, right, K::Int) || both(left, right, K::Float) || both(left, right, K::String))
                return left;
            return std::nullopt;
        case BinaryOp::Sub:
        case BinaryOp::Mul:
        case BinaryOp::Div:
            if (both(left, right, K::Int) || both(left, right, K::Float)) return left;
            return std::nullopt;
        case BinaryOp::Mod:
            if (both(left, right, K::Int)) return Type::Int();
            return std::nullopt;
        case BinaryOp::Eq:
        case BinaryOp::NotEq:
            // Compatibility is tried in both directions, so the order of the operands never
            // decides whether == or != is accepted.
            if (TypeChecker::types_compatible(left, right) || TypeChecker::types_compatible(right, left)) {
                return Type::Bool();
            }
            return std::nullopt;
        case BinaryOp::Lt:
        case BinaryOp::LtEq:
        case BinaryOp::Gt:
        case BinaryOp::GtEq:
            if (both(left, right, K::Int) || both(left, right, K::Float)) return Type::Bool();
            return std::nullopt;
        case BinaryOp::And:
        case BinaryOp::Or:
            if (both(left, right, K::Bool)) return Type::Bool();
            return std::nullopt;
    }
    // Only reached for an operator value outside the enumerated ones.
    return std::nullopt;
}

std::string binary_message(BinaryOp op, const Type& left, const Type& right) {
    switch (op) {
        case BinaryOp::Add:
            return message("Operator '+' cannot be applied to types '", left, "' and '", right, "'");
        case BinaryOp::Sub:
        case BinaryOp::Mul:
        case BinaryOp::Div:
            return message("Arithmetic operator cannot be applied to types '", left, "' and '", right, "'");
        case BinaryOp::Mod:
            return message("Modulo operator '%' requires Int operands, found '", left, "' and '", right, "'");
        case BinaryOp::Eq:
        case BinaryOp::NotEq:
            return message("Cannot compare different types '", left, "' and '", right, "' for equality");
        case BinaryOp::Lt:
        case BinaryOp::LtEq:
        case BinaryOp::Gt:
        case BinaryOp::GtEq:
            return message("Comparison operator cannot compare types '", left, "' and '", right, "'");
        case BinaryOp::And:
        case BinaryOp::Or:
            break;
    }
    // And, Or and any operator value outside the switch share this message.
    return message("Logical operator requires Bool operands, found '", left, "' and '", right, "'");
}

}  // namespace

// Exposes the same operator table as the expression checker, with no spans or messages.
std::optional<Type> TypeChecker::binary_type(BinaryOp op, const Type& left, const Type& right) {
    return binary_result(op, left, right);
}

// left comes from the chain, already checked; only the right operand is checked here. An error
// inside the right operand is returned before any operator rule is applied.
TypeResult<Type> TypeChecker::ExprChecker::binary(const Expr& expr, const BinaryExpr& bin, const Type& left,
                                                  unsigned depth) const {
    auto right = check(*bin.right, depth);
    if (!right) return right;
    if (auto result = binary_result(bin.op, left, right.value())) return std::move(*result);
    return type_error(expr.span, binary_message(bin.op, left, right.value()));
}

TypeResult<Type> TypeChecker::ExprChecker::unary(const Expr& expr, const UnaryExpr& un,
                                                 unsigned depth) const {
    auto operand = check(*un.operand, depth);
    if (!operand) return operand;
    const Type& type = operand.value();
    // Neg keeps the operand's own type. Every other unary operator is treated as 'not' and
    // requires Bool.
    if (un.op == UnaryOp::Neg) {
        if (type.is(K::Int) || type.is(K::Float)) return operand;
        return type_error(expr.span, message("Unary '-' cannot be applied to type '", type, "'"));
    }
    if (type.is(K::Bool)) return operand;
    return type_error(expr.span, message("Unary 'not' requires Bool operand, found '", type, "'"));
}

namespace {

// A tuple position written after the dot: decimal digits only, within 64 bits.
std::optional<std::uint64_t> parse_tuple_index(std::string_view text) {
    // The digit loop rejects the empty string, signs and spaces before parsing. Leading zeros
    // pass, so "01" is position 1. from_chars rejects values above 2^64-1, for example
    // "18446744073709551616", which yields nullopt.
    if (text.empty()) return std::nullopt;
    for (char ch : text) {
        if (ch < '0' || ch > '9') return std::nullopt;
    }
    std::uint64_t value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, 10);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

}  // namespace

TypeResult<Type> TypeChecker::ExprChecker::member_of(const Type& object, const std::string& field,
                                                     const Span& span) const {
    switch (object.kind()) {
        case K::String:
        case K::List:
        case K::Map: {
            // String, List and Map have no fields, only built-in methods, looked up by the
            // receiver type and the name.
            if (auto method = semantics::builtin_method_type(object, field)) return std::move(*method);
            std::string_view owner = object.is(K::String) ? "String" : object.is(K::List) ? "List" : "Map";
            return type_error(span, message(owner, " has no method '", field, "'"));
        }
        case K::Tuple: {
            auto position = parse_tuple_index(field);
            if (!position)
                return type_error(span, message("Cannot access non-numeric field '", field, "' on tuple"));
            const auto& elements = object.elements();
            // Positions count from zero: field "2" on a 2-element tuple fails here because 2 >= 2.
            if (*position >= elements.size()) {
                return type_error(span, message("Tuple index out of bounds: index ", *position, " for ",
                                                elements.size(), "-element tuple"));
            }
            return elements[*position];
        }
        case K::Struct: {
            const std::string& name = object.struct_name();
            // c_ is the owning TypeChecker. A struct type whose name has no registered signature
            // is reported rather than assumed empty.
            const StructSignature* sig = c_.struct_signature(name);
            if (sig == nullptr) return type_error(span, message("Unknown struct '", name, "'"));
            // Lookup order is: a declared field, then a function named struct_field (for struct
            // Point and field len, that is Point_len), then a free function named after the field.
            if (const StructFieldInfo* info = sig->field(field)) return info->type;
            // A method used as a value keeps its whole parameter list.
            if (const FunctionSignature* fn = c_.function(name + "_" + field)) return fn->function_type();
            if (const FunctionSignature* fn = c_.function(field)) return fn->function_type();
            return type_error(span, message("Struct '", name, "' has no field '", field, "'"));
        }
        default:
            return type_error(span, message("Cannot access field '", field, "' on non-struct type ", object));
    }
}

TypeResult<Type> TypeChecker::ExprChecker::list(const ListExpr& list, unsigned depth) const {
    // An empty literal has no element to infer from, so its element type is Any.
    if (list.elements.empty()) return Type::List(Type::Any());
    auto first = check(list.elements[0], depth);
    if (!first) return first;
    for (std::size_t i = 1; i < list.elements.size(); ++i) {
        const Expr& element = list.elements[i];
        auto type = check(element, depth);
        if (!type) return type;
        // Every later element is compared against the first, never against a join. The first
        // element fixes the list type, so [1, 2, "a"] fails at "a" with expected Int.
        if (!TypeChecker::types_compatible(first.value(), type.value())) {
            return type_error(element.span, message("Array elements must have uniform types: expected ",
                                                    first.value(), ", found ", type.value()));
        }
    }
    return Type::List(std::move(first).value());
}

TypeResult<Type> TypeChecker::ExprChecker::map(const MapExpr& map, unsigned depth) const {
    // An empty literal gets Any for both keys and values.
    if (map.entries.empty()) return Type::Map(Type::Any(), Type::Any());
    auto key = check(map.entries[0].key, depth);
    if (!key) return key;
    auto value = check(map.entries[0].value, depth);
    if (!value) return value;
    for (std::size_t i = 1; i < map.entries.size(); ++i) {
        const MapEntry& entry = map.entries[i];
        // Both halves of an entry are checked before either comparison. A type error inside an
        // entry's value is therefore reported ahead of a key mismatch in that same entry.
        auto k = check(entry.key, depth);
        if (!k) return k;
        auto v = check(entry.value, depth);
        if (!v) return v;
        if (!TypeChecker::types_compatible(key.value(), k.value())) {
            return type_error(entry.key.span, message("Map keys must have uniform types: expected ",
                                                      key.value(), ", found ", k.value()));
        }
        if (!TypeChecker::types_compatible(value.value(), v.value())) {
            return type_error(entry.value.span, message("Map values must have uniform types: expected ",
                                                        value.value(), ", found ", v.value()));
        }
    }
    return Type::Map(std::move(key).value(), std::move(value).value());
}

TypeResult<Type> TypeChecker::ExprChecker::tuple(const TupleExpr& tuple, unsigned depth) const {
    // Element types keep source order. An empty tuple literal yields a tuple type with no
    // elements.
    std::vector<Type> elements;
    elements.reserve(tuple.elements.size());
    for (const Expr& element : tuple.elements) {
        auto type = check(element, depth);
        if (!type) return type;
        elements.push_back(std::move(type).value());
    }
    return Type::Tuple(std::move(elements));
}

TypeResult<Type> TypeChecker::ExprChecker::index(const Expr& expr, const IndexExpr& idx, const Type& target,
                                                 unsigned depth) const {
    // The index expression is checked first. target was computed by the chain before this step.
    auto index = check(*idx.index, depth);
    if (!index) return index;
    const Type& key = index.value();
    // Positions must be exactly Int (an Any index is refused); map keys need only be compatible.
    switch (target.kind()) {
        case K::String:
            if (key != Type::Int())
                return type_error(idx.index->span, message("String index must be Int, found ", key));
            // Indexing a String yields a String, not a separate character type.
            return Type::String();
        case K::List:
            if (key != Type::Int())
                return type_error(idx.index->span, message("Index must be Int, found ", key));
            return target.element();
        case K::Map:
            if (!TypeChecker::types_compatible(target.key(), key)) {
                return type_error(idx.index->span,
                                  message("Map key mismatch: expected ", target.key(), ", found ", key));
            }
            return target.value();
        case K::Tuple:
            // The position is not evaluated, so the element is not known.
            if (key != Type::Int())
                return type_error(idx.index->span, message("Tuple index must be Int, found ", key));
            return Type::Any();
        default:
            // An unindexable target is reported over the whole expression, while wrong index types
            // point at the index alone.
            return type_error(expr.span, message("Cannot index into type ", target));
    }
}

}  // namespace orlith
