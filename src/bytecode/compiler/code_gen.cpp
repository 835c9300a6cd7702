// Emission helpers, locals and scopes of one code unit.
#include "bytecode/compiler/code_gen.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "bytecode/compiler/compile_messages.h"
#include "bytecode/compiler/compiler.h"
#include "bytecode/instruction.h"

namespace orlith::compiler {

CodeGen::CodeGen(ProgramState& state, std::string unit, unsigned scope_depth)
    : state_(state), unit_(std::move(unit)), scope_depth_(scope_depth) {}

void CodeGen::emit(Opcode op) { bytecode::emit(code_, op); }

void CodeGen::emit_constant_op(Opcode op, std::size_t index) {
    // An index past the u16 range has already failed the compile (ProgramState::constant).
    bytecode::emit(code_, op, static_cast<std::uint32_t>(index));
}

void CodeGen::emit_slot_op(Opcode op, std::size_t slot) {
    // add_local refuses slots past the u16 range.
    bytecode::emit(code_, op, static_cast<std::uint32_t>(slot));
}

// Records the failure but returns normally: the caller still emits its instruction, and the unit
// stops at the next statement.
void CodeGen::check_count(std::size_t count, std::string_view what, const Span& span) {
    if (count > Compiler::kMaxElements) {
        state_.fail(messages::too_many_elements(what, count, Compiler::kMaxElements, span));
    }
}

void CodeGen::emit_count_op(Opcode op, std::size_t count, std::string_view what, const Span& span) {
    check_count(count, what, span);
    bytecode::emit(code_, op, static_cast<std::uint32_t>(count));
}

void CodeGen::emit_call(std::size_t argument_count, const Span& span) {
    // Too many arguments records an error but the Call is still emitted with the count narrowed to
    // u32; the recorded failure ends the compile later.
    if (argument_count > Compiler::kMaxArguments) state_.fail(messages::too_many_arguments(argument_count, span));
    bytecode::emit(code_, Opcode::Call, static_cast<std::uint32_t>(argument_count));
}

// The built-in is referred to by its name's pool index, and the argument count is narrowed to a
// one-byte operand after the kMaxArguments check.
void CodeGen::emit_call_builtin(std::string_view name, std::size_t argument_count, const Span& span) {
    const std::size_t index = state_.name(name);
    if (argument_count > Compiler::kMaxArguments) state_.fail(messages::too_many_arguments(argument_count, span));
    bytecode::emit(code_, Opcode::CallBuiltin, static_cast<std::uint32_t>(index),
                   static_cast<std::uint8_t>(argument_count));
}

// Emits the jump with a zero target and returns the offset of its four-byte operand, the last four
// bytes written, for patch_jump to fill once the target is known.
std::size_t CodeGen::emit_jump(Opcode op) {
    bytecode::emit(code_, op, 0);
    return code_.size() - 4;
}

void CodeGen::emit_jump_to(std::size_t target) {
    bytecode::emit(code_, Opcode::Jump, static_cast<std::uint32_t>(target));
}

// Points the earlier jump at the current end of the code, which is where the next emitted
// instruction starts.
void CodeGen::patch_jump(std::size_t operand_offset) {
    const std::size_t target = code_.size();
    if (target > std::numeric_limits<std::uint32_t>::max()) state_.fail(messages::code_too_large(unit_));
    bytecode::patch_u32(code_, operand_offset, static_cast<std::uint32_t>(target));
}

void CodeGen::emit_load_int(std::int64_t value) {
    emit_constant_op(Opcode::LoadConst, state_.constant(Constant::make_int(value)));
}

// Emits one PopTry per try body open above down_to; with try_depth_ 3 and down_to 1 it emits two.
void CodeGen::emit_pop_tries(unsigned down_to) {
    for (unsigned depth = try_depth_; depth > down_to; --depth) emit(Opcode::PopTry);
}

// ---------------------------------------------------------------- locals and scopes

std::size_t CodeGen::add_local(std::string name) {
    // Slots are handed out densely in declaration order, so a new slot equals the count of live
    // locals, and a shadowing name gets a slot of its own. Past kMaxLocals the failure is recorded
    // but the local is still added.
    const std::size_t slot = locals_.size();
    if (slot >= Compiler::kMaxLocals) state_.fail(messages::too_many_locals(unit_));
    locals_.push_back(Local{std::move(name), scope_depth_});
    // The peak survives exit_scope popping locals, so slots that are reused still count toward the
    // high mark.
    locals_high_ = std::max(locals_high_, locals_.size());
    return slot;
}

std::size_t CodeGen::store_new_local(std::string name) {
    const std::size_t slot = add_local(std::move(name));
    emit_slot_op(Opcode::StoreLocal, slot);
    emit(Opcode::Pop);
    return slot;
}

// Searches from the newest local back, so the innermost shadowing declaration wins.
std::optional<std::size_t> CodeGen::resolve_local(std::string_view name) const {
    for (std::size_t i = locals_.size(); i > 0; --i) {
        if (locals_[i - 1].name == name) return i - 1;
    }
    return std::nullopt;
}

// The checker's scopes open and close together with the generator's, keeping type lookups in step
// with the locals that are visible.
void CodeGen::enter_scope() {
    ++scope_depth_;
    state_.checker.enter_scope();
}

// Afterwards every local declared deeper than the new depth is popped; its slot goes to the next
// declaration, while locals_high_ keeps the peak.
void CodeGen::exit_scope() {
    --scope_depth_;
    state_.checker.exit_scope();  // never removes the global scope
    while (!locals_.empty() && locals_.back().depth > scope_depth_) locals_.pop_back();
}

}  // namespace orlith::compiler
