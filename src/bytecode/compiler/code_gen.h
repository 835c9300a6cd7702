// One code unit being compiled: the top-level code, or one function body.
// It owns the unit's code, locals, enclosing loops and block depth, and
// emits into the shared ProgramState (pool, checker, function table).
//
// Errors go to ProgramState::fail; a unit stops at the next statement once an
// error is recorded, and what it emitted is abandoned with the compile.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ast/ast.h"
#include "bytecode/compiler/program_state.h"
#include "bytecode/opcode.h"

namespace orlith::compiler {

// What a method call receiver.m(...) calls.
struct MethodTarget {
    enum class Kind { UserFunction, Builtin, CalleeValue } kind = Kind::CalleeValue;
    std::string name;  // of the function or built-in
};

class CodeGen {
public:
    // `unit` names the code in messages ("function 'f'", "the top-level code").
    CodeGen(ProgramState& state, std::string unit, unsigned scope_depth);

    // The statements of a block in order, without opening a scope.
    void compile_statements(const Block& block);
    void compile_statement(const Stmt& statement);
    void compile_expr(const Expr& expression);

    // A new local at the current depth; returns its slot.
    std::size_t add_local(std::string name);

    void emit(Opcode op);
    // An instruction whose u16 operand indexes the pool (the pool checks its size).
    void emit_constant_op(Opcode op, std::size_t index);
    // An instruction whose u16 operand is a local slot (add_local checks it).
    void emit_slot_op(Opcode op, std::size_t slot);
    void emit_call(std::size_t argument_count, const Span& span);

    const std::vector<std::uint8_t>& code() const { return code_; }
    std::vector<std::uint8_t> take_code() && { return std::move(code_); }

private:
    struct Local {
        std::string name;
        unsigned depth;
    };
    struct LoopContext {
        std::vector<std::size_t> breaks;  // jump operands to patch with the loop's exit
        std::size_t start;                // where `continue` goes
        unsigned try_depth;               // try bodies open around the loop
    };

    // ---- emission helpers (code_gen.cpp)
    // Refuses a literal of more than Compiler::kMaxElements elements.
    void check_count(std::size_t count, std::string_view what, const Span& span);
    void emit_count_op(Opcode op, std::size_t count, std::string_view what, const Span& span);
    // A map literal's entries made by one MakeMap (see compile_expr).
    static constexpr std::size_t kMapPart = 8192;
    void emit_call_builtin(std::string_view name, std::size_t argument_count, const Span& span);
    std::size_t emit_jump(Opcode op);
    void emit_jump_to(std::size_t target);
    void patch_jump(std::size_t operand_offset);
    void emit_load_int(std::int64_t value);
    void emit_pop_tries(unsigned down_to);

    void enter_scope();
    void exit_scope();
    std::optional<std::size_t> resolve_local(std::string_view name) const;
    // StoreLocal and Pop into a new local: the value on the stack becomes it.
    std::size_t store_new_local(std::string name);

    // ---- statements (statements.cpp)
    void compile_block(const Block& block);  // in a scope of its own
    void compile_let(const LetStmt& let);
    void compile_assign(const AssignStmt& assign);
    bool compile_append_chain(const AssignStmt& assign);
    void compile_condition(const Expr& condition, bool when, std::vector<std::size_t>& jumps);
    void compile_if(const IfStmt& stmt);
    void compile_while(const WhileStmt& stmt);
    void compile_for(const ForStmt& stmt);
    const std::vector<Expr>* counting_range(const Expr& iterable) const;
    void compile_break();
    void compile_continue();
    void compile_try(const TryStmt& stmt);
    void compile_loop_body(const Block& body, std::size_t start);

    // ---- expressions and calls (expressions.cpp, calls.cpp)
    void compile_identifier(const IdentifierExpr& identifier);
    std::optional<std::size_t> builtin_value(const std::string& name);
    void compile_operand(const Expr& expression);
    void compile_chain(const Expr& top);
    void compile_binary_rest(const BinaryExpr& binary);
    void compile_short_circuit(const BinaryExpr& binary, Opcode jump, Opcode shortcut_value);
    void compile_elements(const std::vector<Expr>& elements);
    void compile_named_call(const Expr& expression, const CallExpr& call);

    ProgramState& state_;
    std::string unit_;
    std::vector<std::uint8_t> code_;
    std::vector<Local> locals_;
    std::vector<LoopContext> loops_;
    unsigned scope_depth_;
    unsigned try_depth_ = 0;
    // One past the highest local slot taken since compile_try last reset
    // it: the slots a try body's locals used.
    std::size_t locals_high_ = 0;
};

}  // namespace orlith::compiler
