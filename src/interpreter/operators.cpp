// Binary operators on two evaluated values. Every combination not listed
// fails; there is no numeric promotion and no conversion to text.
#include <limits>

#include "interpreter/arithmetic.h"
#include "interpreter/interpreter.h"

namespace orlith {
namespace {

[[noreturn]] void unsupported(const Value& l, BinaryOp op, const Value& r, const Span& span) {
    Interpreter::fail(span, "Unsupported binary operator '" + std::string(ast::binary_op_name(op)) + "' between '" +
                                std::string(l.type_name()) + "' and '" + std::string(r.type_name()) + "'");
}


Value int_op(std::int64_t a, BinaryOp op, std::int64_t b, const Span& span) {
    const auto ua = static_cast<std::uint64_t>(a);
    const auto ub = static_cast<std::uint64_t>(b);
    switch (op) {
        case BinaryOp::Add: return Value::make_int(static_cast<std::int64_t>(ua + ub));
        case BinaryOp::Sub: return Value::make_int(static_cast<std::int64_t>(ua - ub));
        case BinaryOp::Mul: return Value::make_int(static_cast<std::int64_t>(ua * ub));
        case BinaryOp::Div:
            if (b == 0) Interpreter::fail(span, "Integer division by zero");
            // The one quotient that does not fit wraps to itself.
            if (b == -1) return Value::make_int(static_cast<std::int64_t>(0 - ua));
            return Value::make_int(a / b);
        case BinaryOp::Mod:
            if (b == 0) Interpreter::fail(span, "Modulo by zero");
            if (b == -1) return Value::make_int(0);
            return Value::make_int(a % b);
        default: return interpreter::compare(a, op, b);
    }
}

// The answer of == (true) for two values the operator accepts. Null equals
// null alone, whatever the other value (a map read of a missing key is
// compared with null so).
bool equal_for(const Value& l, BinaryOp op, const Value& r, const Span& span) {
    if (l.is_null() || r.is_null()) return l.is_null() && r.is_null();
    switch (l.kind()) {
        case ValueKind::Bool:
            if (r.is_bool()) return l.as_bool() == r.as_bool();
            break;
        case ValueKind::String:
            if (r.is_string()) return l.as_string() == r.as_string();
            break;
        case ValueKind::Unit:
            if (r.is_unit()) return true;
            break;
        case ValueKind::Struct:
            if (r.is_struct()) return l.object() == r.object() || l.eq(r);
            break;
        case ValueKind::Tuple:
            if (r.is_tuple()) return l.eq(r);
            break;
        case ValueKind::Map:
            if (r.is_map()) return l.object() == r.object() || l.eq(r);
            break;
        default: break;
    }
    unsupported(l, op, r, span);
}

}  // namespace

Value Interpreter::binary(const Value& l, BinaryOp op, const Value& r, const Span& span) {
    if (l.is_int() && r.is_int()) return int_op(l.as_int(), op, r.as_int(), span);
    if (l.is_float() && r.is_float()) {
        if (op == BinaryOp::Mod) unsupported(l, op, r, span);
        return interpreter::float_op(l.as_float(), op, r.as_float());
    }
    if (op == BinaryOp::Add && l.is_string() && r.is_string()) {
        std::string text;
        text.reserve(l.as_string().size() + r.as_string().size());
        text += l.as_string();
        text += r.as_string();
        return Value::make_string(std::move(text));
    }
    if (op == BinaryOp::Eq || op == BinaryOp::NotEq) {
        const bool equal = equal_for(l, op, r, span);
        return Value::make_bool(op == BinaryOp::Eq ? equal : !equal);
    }
    unsupported(l, op, r, span);
}

}  // namespace orlith
