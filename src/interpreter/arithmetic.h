// Comparisons and the operators on two Floats, shared by the operator nodes' fast path and the
// general rule.
#pragma once

#include "ast/ast.h"
#include "interpreter/value.h"

namespace orlith::interpreter {

// `a op b` for a comparison or equality operator.
template <typename T>
Value compare(T a, BinaryOp op, T b) noexcept {
    switch (op) {
        case BinaryOp::Eq: return Value::make_bool(a == b);
        case BinaryOp::NotEq: return Value::make_bool(a != b);
        case BinaryOp::Lt: return Value::make_bool(a < b);
        case BinaryOp::LtEq: return Value::make_bool(a <= b);
        case BinaryOp::Gt: return Value::make_bool(a > b);
        default: return Value::make_bool(a >= b);
    }
}

// `a op b` for an arithmetic or comparison operator other than `%` (which
// Floats do not have).
inline Value float_op(double a, BinaryOp op, double b) noexcept {
    switch (op) {
        case BinaryOp::Add: return Value::make_float(a + b);
        case BinaryOp::Sub: return Value::make_float(a - b);
        case BinaryOp::Mul: return Value::make_float(a * b);
        case BinaryOp::Div: return Value::make_float(a / b);
        default: return compare(a, op, b);
    }
}

}  // namespace orlith::interpreter
