// Evaluation of names, operators, calls and literals.
#include <bit>
#include <string>
#include <type_traits>

#include "interpreter/arithmetic.h"
#include "interpreter/nodes.h"
#include "runtime/messages.h"

namespace orlith::interpreter {
namespace {

using runtime::msg::quoted;

}  // namespace

Value GlobalNode::eval(Interpreter& in) const {
    if (const Value* v = in.globals().find(name)) return *v;
    Interpreter::fail(span, "Undefined variable " + quoted(symbol_name(name)));
}

Value BuiltinCalleeNode::eval(Interpreter& in) const {
    const Value* v = in.globals().find(name);
    if (v != nullptr && v->is_function() && v->as_function().name == symbol_name(name)) return *v;
    return builtin;
}

Value LogicNode::eval(Interpreter& in) const {
    const char* op = is_and ? "and" : "or";
    const Value l = left->eval(in);
    if (!l.is_bool()) {
        Interpreter::fail(left->span, std::string("Left operand of '") + op + "' must be Bool, found " +
                                          quoted(l.type_name()));
    }
    // `and` stops at false, `or` at true.
    if (l.as_bool() != is_and) return l;
    Value r = right->eval(in);
    if (!r.is_bool()) {
        Interpreter::fail(right->span, std::string("Right operand of '") + op + "' must be Bool, found " +
                                           quoted(r.type_name()));
    }
    return r;
}

namespace {

// `l + r` for two texts. When a further `+` takes the sum (`room`), it is
// made with room to grow (to the next power of two), since the sums after it
// append in place.
Value text_sum(const Value& l, const Value& r, bool room) {
    const std::string& a = l.as_string();
    const std::string& b = r.as_string();
    std::string text;
    text.reserve(room ? std::bit_ceil(a.size() + b.size()) : a.size() + b.size());
    text += a;
    text += b;
    return Value::make_string(std::move(text));
}

// The operator on two Ints, two Floats or two texts without the general
// dispatch, else the general rule. `owned` is the left operand when the node
// evaluated it into a value of its own, else null; `room` is whether a
// further `+` takes the value.
inline Value apply_binary(Interpreter& in, const Value& l, BinaryOp op, const Value& r, const Span& span,
                          Value* owned, bool room) {
    if (l.is_int() && r.is_int()) {
        const auto a = static_cast<std::uint64_t>(l.as_int());
        const auto b = static_cast<std::uint64_t>(r.as_int());
        switch (op) {
            case BinaryOp::Add: return Value::make_int(static_cast<std::int64_t>(a + b));
            case BinaryOp::Sub: return Value::make_int(static_cast<std::int64_t>(a - b));
            case BinaryOp::Mul: return Value::make_int(static_cast<std::int64_t>(a * b));
            case BinaryOp::Lt: return Value::make_bool(l.as_int() < r.as_int());
            case BinaryOp::LtEq: return Value::make_bool(l.as_int() <= r.as_int());
            case BinaryOp::Gt: return Value::make_bool(l.as_int() > r.as_int());
            case BinaryOp::GtEq: return Value::make_bool(l.as_int() >= r.as_int());
            case BinaryOp::Eq: return Value::make_bool(l.as_int() == r.as_int());
            case BinaryOp::NotEq: return Value::make_bool(l.as_int() != r.as_int());
            case BinaryOp::Div:
            case BinaryOp::Mod:
                // Zero and -1 take the general path (a failure, a wrapping quotient).
                if (r.as_int() == 0 || r.as_int() == -1) break;
                return Value::make_int(op == BinaryOp::Div ? l.as_int() / r.as_int() : l.as_int() % r.as_int());
            default: break;
        }
    } else if (l.is_float() && r.is_float() && op != BinaryOp::Mod) {
        return float_op(l.as_float(), op, r.as_float());
    } else if (l.is_string() && r.is_string()) {
        if (op == BinaryOp::Add) {
            // A text that only this sum holds is the sum of the links before
            // it (`a + b + c`): it grows in place, so a chain copies its
            // first text once rather than once per link.
            if (owned == nullptr || !l.string_object().unique()) return text_sum(l, r, room);
            owned->string_object().append(r.as_string());
            return std::move(*owned);
        }
        if (op == BinaryOp::Eq || op == BinaryOp::NotEq) {
            const bool equal = l.object() == r.object() || l.as_string() == r.as_string();
            return Value::make_bool(equal == (op == BinaryOp::Eq));
        }
    }
    return in.binary(l, op, r, span);
}

// What the operator nodes on two operands share: the operator, and whether
// the node's value is the left operand of a further `+` (`a + b` in
// `a + b + c`).
struct OperatorNode : ExprNode {
    BinaryOp op;
    bool feeds_sum = false;
};

template <typename Left, typename Right>
struct BinaryNode final : OperatorNode {
    Left left;
    Right right;
    Value eval(Interpreter& in) const override {
        if constexpr (std::is_same_v<Left, AnyOperand>) {
            Value l = left.get(in);
            const auto& r = right.get(in);
            return apply_binary(in, l, op, r, span, &l, feeds_sum);
        } else {
            const auto& l = left.get(in);
            const auto& r = right.get(in);
            return apply_binary(in, l, op, r, span, nullptr, feeds_sum);
        }
    }
};

template <typename Left>
struct IntRightNode final : ExprNode {
    BinaryOp op;
    Left left;
    std::int64_t right;
    Value eval(Interpreter& in) const override {
        const auto& l = left.get(in);
        if (l.is_int()) {
            const std::int64_t a = l.as_int();
            const auto ua = static_cast<std::uint64_t>(a);
            const auto ub = static_cast<std::uint64_t>(right);
            switch (op) {
                case BinaryOp::Add: return Value::make_int(static_cast<std::int64_t>(ua + ub));
                case BinaryOp::Sub: return Value::make_int(static_cast<std::int64_t>(ua - ub));
                case BinaryOp::Mul: return Value::make_int(static_cast<std::int64_t>(ua * ub));
                case BinaryOp::Div:
                case BinaryOp::Mod:
                    if (right == 0 || right == -1) break;  // the general path fails or wraps
                    return Value::make_int(op == BinaryOp::Div ? a / right : a % right);
                case BinaryOp::Lt: return Value::make_bool(a < right);
                case BinaryOp::LtEq: return Value::make_bool(a <= right);
                case BinaryOp::Gt: return Value::make_bool(a > right);
                case BinaryOp::GtEq: return Value::make_bool(a >= right);
                case BinaryOp::Eq: return Value::make_bool(a == right);
                case BinaryOp::NotEq: return Value::make_bool(a != right);
                default: break;
            }
        }
        return in.binary(l, op, Value::make_int(right), span);
    }
};

template <typename Left, typename Right>
ExprPtr make_binary(const Span& span, BinaryOp op, Left left, Right right) {
    auto n = std::make_unique<BinaryNode<Left, Right>>();
    n->span = span;
    n->op = op;
    n->left = std::move(left);
    n->right = std::move(right);
    return n;
}

template <typename Left>
ExprPtr make_int_right(const Span& span, BinaryOp op, Left left, std::int64_t right) {
    auto n = std::make_unique<IntRightNode<Left>>();
    n->span = span;
    n->op = op;
    n->left = std::move(left);
    n->right = right;
    return n;
}

}  // namespace

ExprPtr binary_node(const Span& span, BinaryOp op, ExprPtr left, ExprPtr right) {
    if (auto* inner = dynamic_cast<OperatorNode*>(left.get()); inner && op == BinaryOp::Add) {
        inner->feeds_sum = inner->op == BinaryOp::Add;
    }
    const std::optional<std::uint32_t> l = local_slot(left);
    const std::optional<std::uint32_t> r = local_slot(right);
    if (l && r) return make_binary(span, op, LocalOperand{*l}, LocalOperand{*r});
    if (const auto* constant = dynamic_cast<const ConstNode*>(right.get()); l && constant) {
        return make_binary(span, op, LocalOperand{*l}, ConstOperand{constant->value});
    }
    if (l) return make_binary(span, op, LocalOperand{*l}, AnyOperand{std::move(right)});
    if (r) return make_binary(span, op, AnyOperand{std::move(left)}, LocalOperand{*r});
    return make_binary(span, op, AnyOperand{std::move(left)}, AnyOperand{std::move(right)});
}

ExprPtr int_right_node(const Span& span, BinaryOp op, ExprPtr left, std::int64_t right) {
    if (const std::optional<std::uint32_t> l = local_slot(left)) return make_int_right(span, op, LocalOperand{*l}, right);
    return make_int_right(span, op, AnyOperand{std::move(left)}, right);
}

Value UnaryNode::eval(Interpreter& in) const {
    const Value v = operand->eval(in);
    if (op == UnaryOp::Not) {
        if (!v.is_bool()) Interpreter::fail(span, "Unary 'not' cannot be applied to type " + quoted(v.type_name()));
        return Value::make_bool(!v.as_bool());
    }
    if (v.is_int()) return Value::make_int(static_cast<std::int64_t>(0 - static_cast<std::uint64_t>(v.as_int())));
    if (v.is_float()) return Value::make_float(-v.as_float());
    Interpreter::fail(span, "Unary '-' cannot be applied to type " + quoted(v.type_name()));
}


Value CallNode::eval(Interpreter& in) const {
    const Value fn = callee->eval(in);
    CallArguments values(in, args);
    return in.call(fn, values.span(), &span);
}

Value ListNode::eval(Interpreter& in) const {
    std::vector<Value> items;
    items.reserve(elements.size());
    for (const ExprPtr& e : elements) items.push_back(e->eval(in));
    return Value::make_array(std::move(items));
}

Value TupleNode::eval(Interpreter& in) const {
    std::vector<Value> items;
    items.reserve(elements.size());
    for (const ExprPtr& e : elements) items.push_back(e->eval(in));
    return Value::make_tuple(std::move(items));
}

Value MapNode::eval(Interpreter& in) const {
    Value map = Value::make_map();
    MapObject& object = map.map_object();
    object.reserve(keys.size());
    for (std::size_t i = 0; i < keys.size(); ++i) {
        Value key = keys[i]->eval(in);
        Value value = values[i]->eval(in);
        object.set(std::move(key), std::move(value));  // an equal key keeps its place
    }
    return map;
}

}  // namespace orlith::interpreter
