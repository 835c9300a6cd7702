// Statements: each leaves the value stack as it found it.
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "bytecode/compiler/code_gen.h"
#include "bytecode/compiler/compile_messages.h"
#include "bytecode/instruction.h"

namespace orlith::compiler {

namespace {

// The type a `let` gives its name: the annotation when it resolves, else the
// value's static type, else Any.
Type let_type(const TypeChecker& checker, const LetStmt& let) {
    if (let.type_annotation) {
        auto declared = semantics::resolve_type_annotation(*let.type_annotation);
        if (declared) return std::move(declared).value();
    }
    auto inferred = checker.check_expr(let.value);
    return inferred ? std::move(inferred).value() : Type::Any();
}

}  // namespace

void CodeGen::compile_statements(const Block& block) {
    for (const Stmt& statement : block.statements) {
        if (state_.failed()) return;
        compile_statement(statement);
    }
}

void CodeGen::compile_block(const Block& block) {
    enter_scope();
    compile_statements(block);
    exit_scope();
}

void CodeGen::compile_statement(const Stmt& statement) {
    const PlaceOf place(state_, statement.span);
    switch (statement.kind()) {
        case StmtKind::Let:
            compile_let(*statement.as<LetStmt>());
            break;
        case StmtKind::Assign:
            compile_assign(*statement.as<AssignStmt>());
            break;
        case StmtKind::MemberAssign: {
            const auto& assign = *statement.as<MemberAssignStmt>();
            compile_expr(assign.object);
            compile_expr(assign.value);
            emit_constant_op(Opcode::SetField, state_.name(assign.field));
            break;
        }
        case StmtKind::IndexAssign: {
            const auto& assign = *statement.as<IndexAssignStmt>();
            compile_expr(assign.object);
            compile_expr(assign.index);
            compile_expr(assign.value);
            emit(Opcode::SetIndex);
            break;
        }
        case StmtKind::If:
            compile_if(*statement.as<IfStmt>());
            break;
        case StmtKind::While:
            compile_while(*statement.as<WhileStmt>());
            break;
        case StmtKind::For:
            compile_for(*statement.as<ForStmt>());
            break;
        case StmtKind::Return: {
            const auto& ret = *statement.as<ReturnStmt>();
            if (ret.value) {
                compile_expr(*ret.value);
            } else {
                emit(Opcode::PushUnit);
            }
            emit(Opcode::Return);
            break;
        }
        case StmtKind::Expr:
            compile_expr(statement.as<ExprStmt>()->expr);
            emit(Opcode::Pop);
            break;
        case StmtKind::Break:
            compile_break();
            break;
        case StmtKind::Continue:
            compile_continue();
            break;
        case StmtKind::Try:
            compile_try(*statement.as<TryStmt>());
            break;
        case StmtKind::Throw:
            compile_expr(statement.as<ThrowStmt>()->value);
            emit(Opcode::Throw);
            break;
    }
}

void CodeGen::compile_let(const LetStmt& let) {
    Type type = let_type(state_.checker, let);
    // The value is compiled before the name exists, for the code (a
    // same-named outer variable is what it reads) and for the checker (so a
    // method call in it resolves as the checker resolved it).
    compile_expr(let.value);
    state_.checker.define_variable(let.name, std::move(type));
    if (scope_depth_ == 0) {
        emit_constant_op(Opcode::DefineGlobal, state_.name(let.name));
    } else {
        store_new_local(let.name);
    }
}

// `s = s + e1 + ... + ek` (k > 1) for a String variable s (a local or a
// global) and String operands is compiled as `s = s + (e1 + ... + ek)`: every
// step joins two texts, so the value is the same, s is still read first and
// the operands are evaluated in the same order, and the closing `s = s + t`
// grows s in place, so building a text line by line is linear rather than
// quadratic. (An operand that assigns a global s leaves the value read first
// on the stack, no longer the global's, so that step copies as written.)
bool CodeGen::compile_append_chain(const AssignStmt& assign) {
    std::vector<const Expr*> tail;  // ek first
    const Expr* left = &assign.value;
    for (const BinaryExpr* add = left->as<BinaryExpr>(); add && add->op == BinaryOp::Add;
         add = left->as<BinaryExpr>()) {
        tail.push_back(add->right.get());
        left = add->left.get();
    }
    const auto* self = left->as<IdentifierExpr>();
    if (tail.size() < 2 || !self || self->name != assign.name) return false;
    const auto is_string = [&](const Expr& e) {
        const auto type = state_.checker.check_expr(e);
        return type && type.value().is(Type::Kind::String);
    };
    if (!is_string(*left)) return false;
    for (const Expr* operand : tail) {
        if (!is_string(*operand)) return false;
    }
    compile_identifier(*self);
    // A value the checker types String may still hold another kind at run
    // time (one read from Any, a caught throw of a number). Joined to "" first,
    // such an e1 fails at the same `+`, with the same message, before any later
    // operand runs, as it does in `s + e1`; a text literal needs no such step.
    const auto* first = tail.back()->as<Literal>();
    const bool certain = first && first->kind() == LiteralKind::String;
    if (!certain) emit_constant_op(Opcode::LoadConst, state_.name(""));
    compile_expr(*tail.back());
    if (!certain) emit(Opcode::Add);
    for (std::size_t i = tail.size() - 1; i-- > 0;) {
        compile_expr(*tail[i]);
        emit(Opcode::Add);
    }
    emit(Opcode::Add);
    return true;
}

void CodeGen::compile_assign(const AssignStmt& assign) {
    const std::optional<std::size_t> local = resolve_local(assign.name);
    if (!compile_append_chain(assign)) compile_expr(assign.value);
    if (auto slot = local) {
        emit_slot_op(Opcode::StoreLocal, *slot);
    } else {
        emit_constant_op(Opcode::StoreGlobal, state_.name(assign.name));
    }
    emit(Opcode::Pop);
}

namespace {

// The `and` or `or` that `condition` is, parentheses looked through, or null.
const BinaryExpr* logic_of(const Expr& condition) {
    const Expr* e = &condition;
    while (const auto* grouping = e->as<GroupingExpr>()) e = grouping->inner.get();
    const auto* binary = e->as<BinaryExpr>();
    return binary && (binary->op == BinaryOp::And || binary->op == BinaryOp::Or) ? binary : nullptr;
}

}  // namespace

// A condition of an `if`, `elif` or `while` as jumps: the code jumps when
// the condition is `when` (the jumps' operands go to `jumps`, to be patched
// by the caller) and goes on after it otherwise. `and` and `or` make no Bool
// of their own: each operand jumps to where its value decides the outcome,
// as `a and b` as a value would decide it, operands evaluated in the same
// order and each taken by a JumpIfFalse or JumpIfTrue, which fails on a
// value that is no Bool as the jump after the value would.
void CodeGen::compile_condition(const Expr& condition, bool when, std::vector<std::size_t>& jumps) {
    const BinaryExpr* logic = logic_of(condition);
    if (logic == nullptr) {
        compile_expr(condition);
        jumps.push_back(emit_jump(when ? Opcode::JumpIfTrue : Opcode::JumpIfFalse));
        return;
    }
    // The operands of a chain of the same operator (a and b and c), first
    // first, found without recursion: the chain leans left.
    std::vector<const Expr*> operands;
    const Expr* left = &condition;
    for (const BinaryExpr* link = logic; link != nullptr && link->op == logic->op; link = logic_of(*left)) {
        operands.push_back(link->right.get());
        left = link->left.get();
    }
    operands.push_back(left);
    std::reverse(operands.begin(), operands.end());
    // An operand equal to what decides the chain (false for `and`, true for
    // `or`) decides it; the last operand decides otherwise.
    const bool decides = logic->op == BinaryOp::Or;
    if (when == decides) {
        for (const Expr* operand : operands) compile_condition(*operand, when, jumps);
        return;
    }
    std::vector<std::size_t> decided;
    for (std::size_t i = 0; i + 1 < operands.size(); ++i) compile_condition(*operands[i], decides, decided);
    compile_condition(*operands.back(), when, jumps);
    for (std::size_t jump : decided) patch_jump(jump);
}

void CodeGen::compile_if(const IfStmt& stmt) {
    std::vector<std::size_t> ends;
    auto branch = [&](const Expr& condition, const Block& body) {
        std::vector<std::size_t> skips;
        compile_condition(condition, false, skips);
        compile_block(body);
        ends.push_back(emit_jump(Opcode::Jump));
        for (std::size_t skip : skips) patch_jump(skip);
    };
    branch(stmt.condition, stmt.then_block);
    for (const ElifBranch& elif : stmt.elif_branches) {
        if (state_.failed()) return;
        branch(elif.condition, elif.body);
    }
    if (stmt.else_block) compile_block(*stmt.else_block);
    for (std::size_t end : ends) patch_jump(end);
}

void CodeGen::compile_loop_body(const Block& body, std::size_t start) {
    loops_.push_back(LoopContext{{}, start, try_depth_});
    compile_statements(body);
}

void CodeGen::compile_while(const WhileStmt& stmt) {
    const std::size_t start = code_.size();
    std::vector<std::size_t> exits;
    compile_condition(stmt.condition, false, exits);
    enter_scope();
    compile_loop_body(stmt.body, start);
    exit_scope();
    emit_jump_to(start);
    for (std::size_t exit : exits) patch_jump(exit);
    for (std::size_t jump : loops_.back().breaks) patch_jump(jump);
    loops_.pop_back();
}

// The arguments of `for v in range(...)` when `range` there is the built-in
// with one to three arguments, else null.
const std::vector<Expr>* CodeGen::counting_range(const Expr& iterable) const {
    const auto* call = iterable.as<CallExpr>();
    if (call == nullptr) return nullptr;
    const auto* callee = call->callee->as<IdentifierExpr>();
    if (callee == nullptr || callee->name != "range" || !state_.is_builtin_call(callee->name)) return nullptr;
    if (call->args.empty() || call->args.size() > 3) return nullptr;
    return &call->args;
}

// Two loop shapes, each keeping its state in hidden locals:
// - `for v in range(...)` counts without making the list: the arguments are
//   evaluated once, in order, and `ForInit` checks them as "range" does and
//   gives the number of rounds, the first value and the step;
// - over anything else, `ForInit kForWalk` keeps the iterable, its end and a
//   position: a list gives its elements (as many as it held when the loop
//   began), a text its characters (multi-byte ones whole), whatever the
//   static type said, and any other value fails the loop.
// `ForNext` binds the variable for the round (its slot follows the hidden
// ones) and says whether there is one; the variable is bound again every
// round, so a store into it lasts that round.
void CodeGen::compile_for(const ForStmt& stmt) {
    Type element = Type::Any();
    const std::vector<Expr>* range_args = counting_range(stmt.iterable);
    if (range_args != nullptr) {
        element = Type::Int();
    } else if (auto iterable = state_.checker.check_expr(stmt.iterable)) {
        const Type& type = iterable.value();
        if (type.is(Type::Kind::List)) element = type.element();
        if (type.is(Type::Kind::String)) element = Type::String();
    }

    enter_scope();
    std::size_t first = 0;
    if (range_args != nullptr) {
        compile_elements(*range_args);
        bytecode::emit(code_, Opcode::ForInit, static_cast<std::uint32_t>(range_args->size()));
        first = store_new_local("__count_" + std::to_string(locals_.size()));
        store_new_local("__next_" + std::to_string(locals_.size()));
        store_new_local("__step_" + std::to_string(locals_.size()));
    } else {
        compile_expr(stmt.iterable);
        bytecode::emit(code_, Opcode::ForInit, bytecode::kForWalk);
        first = store_new_local("__pos_" + std::to_string(locals_.size()));
        store_new_local("__end_" + std::to_string(locals_.size()));
        store_new_local("__iter_" + std::to_string(locals_.size()));
    }
    add_local(stmt.variable);  // ForNext stores it
    state_.checker.define_variable(stmt.variable, std::move(element));
    const std::size_t top = code_.size();
    emit_slot_op(Opcode::ForNext, first);
    const std::size_t exit = emit_jump(Opcode::JumpIfFalse);
    enter_scope();
    compile_loop_body(stmt.body, top);
    exit_scope();
    emit_jump_to(top);
    patch_jump(exit);
    for (std::size_t jump : loops_.back().breaks) patch_jump(jump);
    loops_.pop_back();
    exit_scope();
}

// Leaving a try body by break or continue drops its handler, so a later
// failure is not caught by a try block that is no longer running.
void CodeGen::compile_break() {
    if (loops_.empty()) {
        state_.fail(messages::break_outside_loop());
        return;
    }
    emit_pop_tries(loops_.back().try_depth);
    loops_.back().breaks.push_back(emit_jump(Opcode::Jump));
}

void CodeGen::compile_continue() {
    if (loops_.empty()) {
        state_.fail(messages::continue_outside_loop());
        return;
    }
    emit_pop_tries(loops_.back().try_depth);
    emit_jump_to(loops_.back().start);
}

void CodeGen::compile_try(const TryStmt& stmt) {
    const std::size_t setup = emit_jump(Opcode::SetupTry);
    const std::size_t body_first = locals_.size();
    const std::size_t outer_high = locals_high_;
    locals_high_ = body_first;
    ++try_depth_;
    compile_block(stmt.body);
    --try_depth_;
    const std::size_t body_end = locals_high_;
    locals_high_ = std::max(outer_high, body_end);
    emit(Opcode::PopTry);
    const std::size_t skip_catch = emit_jump(Opcode::Jump);
    patch_jump(setup);
    // The body's block has ended when the catch begins: what its locals
    // held goes, as a call's locals go when it returns, so that memory the
    // body filled is there again for the catch and after it. (The machine
    // pushes the failure's message without allocating when the failure is
    // one of memory.)
    for (std::size_t slot = body_first; slot < body_end; ++slot) {
        emit(Opcode::PushNull);
        emit_slot_op(Opcode::StoreLocal, slot);
        emit(Opcode::Pop);
    }
    enter_scope();
    if (stmt.catch_variable) {
        state_.checker.define_variable(*stmt.catch_variable, Type::String());
        store_new_local(*stmt.catch_variable);
    } else {
        emit(Opcode::Pop);  // the failure's message is not wanted
    }
    compile_statements(stmt.catch_body);
    exit_scope();
    patch_jump(skip_catch);
}

}  // namespace orlith::compiler
