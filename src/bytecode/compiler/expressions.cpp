// Expressions: each leaves exactly one value on the stack.
#include "bytecode/compiler/code_gen.h"

#include <algorithm>

namespace orlith::compiler {

namespace {

Opcode binary_opcode(BinaryOp op) {
    switch (op) {
        case BinaryOp::Add: return Opcode::Add;
        case BinaryOp::Sub: return Opcode::Sub;
        case BinaryOp::Mul: return Opcode::Mul;
        case BinaryOp::Div: return Opcode::Div;
        case BinaryOp::Mod: return Opcode::Mod;
        case BinaryOp::Eq: return Opcode::Eq;
        case BinaryOp::NotEq: return Opcode::NotEq;
        case BinaryOp::Lt: return Opcode::Less;
        case BinaryOp::LtEq: return Opcode::LessEq;
        case BinaryOp::Gt: return Opcode::Greater;
        case BinaryOp::GtEq: return Opcode::GreaterEq;
        case BinaryOp::And:
        case BinaryOp::Or: break;  // short-circuit forms, compiled with jumps
    }
    return Opcode::Halt;
}

}  // namespace

void CodeGen::compile_expr(const Expr& expression) {
    const PlaceOf place(state_, expression.span);
    if (TypeChecker::checked_link(expression) == nullptr) return compile_operand(expression);
    compile_chain(expression);
}

// Everything but a chain link.
void CodeGen::compile_operand(const Expr& expression) {
    const PlaceOf place(state_, expression.span);
    switch (expression.kind()) {
        case ExprKind::Literal: {
            const Literal& literal = *expression.as<Literal>();
            switch (literal.kind()) {
                case LiteralKind::Int:
                    emit_load_int(literal.as_int());
                    break;
                case LiteralKind::Float:
                    emit_constant_op(Opcode::LoadConst, state_.constant(Constant::make_float(literal.as_float())));
                    break;
                case LiteralKind::String:
                    emit_constant_op(Opcode::LoadConst, state_.name(literal.as_string()));
                    break;
                case LiteralKind::Bool:
                    emit(literal.as_bool() ? Opcode::PushTrue : Opcode::PushFalse);
                    break;
                case LiteralKind::Null:
                    emit(Opcode::PushNull);
                    break;
            }
            break;
        }
        case ExprKind::Identifier:
            compile_identifier(*expression.as<IdentifierExpr>());
            break;
        case ExprKind::Unary: {
            const auto& unary = *expression.as<UnaryExpr>();
            compile_expr(*unary.operand);
            emit(unary.op == UnaryOp::Neg ? Opcode::Negate : Opcode::Not);
            break;
        }
        case ExprKind::Call:
            compile_named_call(expression, *expression.as<CallExpr>());
            break;
        case ExprKind::Binary:
        case ExprKind::Member:
        case ExprKind::Index:
            break;  // chain links: compile_chain
        case ExprKind::List: {
            const auto& list = *expression.as<ListExpr>();
            compile_elements(list.elements);
            emit_count_op(Opcode::MakeArray, list.elements.size(), "elements in list literal", expression.span);
            break;
        }
        case ExprKind::Map: {
            // Each entry takes two of the machine's stack values until the
            // map is made: a literal of more than kMapPart entries makes its
            // first kMapPart, then stores each later entry into the map as
            // `m[key] = value` would (a key given twice keeps one pair either
            // way), so every literal within the count limit fits the stack.
            const auto& map = *expression.as<MapExpr>();
            check_count(map.entries.size(), "entries in map literal", expression.span);
            const std::size_t first = std::min(map.entries.size(), kMapPart);
            for (std::size_t i = 0; i < first; ++i) {
                compile_expr(map.entries[i].key);
                compile_expr(map.entries[i].value);
            }
            emit_count_op(Opcode::MakeMap, first, "entries in map literal", expression.span);
            for (std::size_t i = first; i < map.entries.size(); ++i) {
                emit(Opcode::Dup);
                compile_expr(map.entries[i].key);
                compile_expr(map.entries[i].value);
                emit(Opcode::SetIndex);
            }
            break;
        }
        case ExprKind::Tuple: {
            const auto& tuple = *expression.as<TupleExpr>();
            compile_elements(tuple.elements);
            emit_count_op(Opcode::MakeTuple, tuple.elements.size(), "elements in tuple literal", expression.span);
            break;
        }
        case ExprKind::Grouping:
            compile_expr(*expression.as<GroupingExpr>()->inner);
            break;
    }
}

void CodeGen::compile_elements(const std::vector<Expr>& elements) {
    for (const Expr& element : elements) compile_expr(element);
}

void CodeGen::compile_identifier(const IdentifierExpr& identifier) {
    if (auto slot = resolve_local(identifier.name)) {
        emit_slot_op(Opcode::LoadLocal, *slot);
    } else if (auto function = builtin_value(identifier.name)) {
        emit_constant_op(Opcode::LoadConst, *function);
    } else {
        emit_constant_op(Opcode::LoadGlobal, state_.name(identifier.name));
    }
}

// A built-in (or extern) named as a value, where no global variable or user
// function has the name: a function taking the built-in's parameters that
// calls it, made once per compile.
std::optional<std::size_t> CodeGen::builtin_value(const std::string& name) {
    if (!state_.is_builtin_call(name) || state_.functions.contains(name)) return std::nullopt;
    if (state_.checker.lookup_variable(name)) return std::nullopt;
    if (auto known = state_.builtin_values.find(name); known != state_.builtin_values.end()) return known->second;
    const FunctionSignature* signature = state_.checker.function(name);
    if (signature == nullptr) return std::nullopt;
    const std::size_t arity = signature->params.size();
    CodeGen wrapper(state_, "built-in '" + name + "'", 1);
    for (std::size_t slot = 0; slot < arity; ++slot) wrapper.emit_slot_op(Opcode::LoadLocal, slot);
    wrapper.emit_call_builtin(name, arity, Span::at(1, 1));
    wrapper.emit(Opcode::Return);
    const std::size_t index = state_.constant(
        Constant::make_function(FunctionProto{name, std::move(wrapper).take_code(), static_cast<std::uint32_t>(arity)}));
    state_.builtin_values.insert_or_assign(name, index);
    return index;
}

// After the left operand.
void CodeGen::compile_binary_rest(const BinaryExpr& binary) {
    if (binary.op == BinaryOp::And) return compile_short_circuit(binary, Opcode::JumpIfFalse, Opcode::PushFalse);
    if (binary.op == BinaryOp::Or) return compile_short_circuit(binary, Opcode::JumpIfTrue, Opcode::PushTrue);
    compile_expr(*binary.right);
    emit(binary_opcode(binary.op));
}

// `and` / `or` after the left operand: a left side that decides the outcome
// gives it (false / true) without evaluating the right side; otherwise the
// right side's value.
void CodeGen::compile_short_circuit(const BinaryExpr& binary, Opcode jump, Opcode shortcut_value) {
    const std::size_t decided = emit_jump(jump);
    compile_expr(*binary.right);
    const std::size_t end = emit_jump(Opcode::Jump);
    patch_jump(decided);
    emit(shortcut_value);
    patch_jump(end);
}

}  // namespace orlith::compiler
