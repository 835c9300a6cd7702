// What a run needs of its program, built once when the program is loaded:
// one ready value per constant (so LoadConst is a reference-count bump),
// function code decoded into instruction entries that end in an end-of-code
// entry (so the executor needs no end-of-code test per instruction, see
// decoded_code.h), struct types, and per-name slots for globals and
// built-in handlers, filled on first use.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <string_view>
#include <vector>

#include "bytecode/program.h"
#include "vm/builtin_table.h"
#include "vm/decoded_code.h"
#include "vm/value.h"

namespace orlith::vm::detail {

struct PreparedFunction {
    // A call gives the new frame this many slots at once, so that its
    // stores never grow the frame one slot at a time (frame_slots in
    // decoded_code.h). Past this many, the slots of a frame that are no
    // parameters come as they are first stored into: a deep recursion of a
    // function with thousands of locals holds only those it has reached.
    static constexpr std::uint32_t kMaxFrameSlots = 1024;

    const Insn* code = nullptr;  // one entry per byte of code, then the end
    std::size_t size = 0;        // bytes of code
    std::uint32_t arity = 0;
    // The slots a call gives the frame: at least the arity.
    std::uint32_t frame_size = 0;
    std::string_view name;
};

enum class BuiltinState : std::uint8_t { Unresolved, Handler, Unknown, Unregistered };

struct PreparedConstant {
    static constexpr std::uint32_t kNoSlot = 0xFFFFFFFF;

    Constant::Tag tag = Constant::Tag::Unit;
    // What LoadConst pushes (Int, Float, String, Bool, Unit or Function).
    VmValue value;
    // A String constant used as a global name: its global slot.
    std::uint32_t global_slot = kNoSlot;
    // A String constant used as a built-in name: its handler.
    BuiltinState builtin_state = BuiltinState::Unresolved;
    VmBuiltinHandler builtin = nullptr;
    // A String constant used as a field name: the struct type it was last
    // looked up on and the field's position there. A field name is mostly
    // used with one struct type, so this spares most name comparisons. The
    // reference keeps the type alive, so its address cannot be reused.
    VmRef<VmStructType> field_type;
    std::uint32_t field_index = 0;
    // A Function constant.
    const PreparedFunction* function = nullptr;
    // A StructDef constant: its type, the number of values MakeStruct takes
    // (one per declared field) and the slot of the type each one fills.
    VmRef<VmStructType> struct_type;
    std::vector<std::uint32_t> field_slots;
    // True when the declared fields are distinct, so slot i is field i.
    bool fields_in_order = true;
};

struct PreparedProgram {
    // Instructions address constants with 16-bit operands, so only the
    // first 65,536 entries of the pool can be reached.
    static constexpr std::size_t kAddressable = 65536;

    explicit PreparedProgram(const BytecodeProgram& program);
    // The function of pool entry `index` (any index of the pool), or null
    // when that entry is no Function constant.
    const PreparedFunction* function_at(const BytecodeProgram& program, std::size_t index);
    // Fused built-in steps rely on the intrinsics registered when the code
    // was decoded and do not check them as they run. A run starts only when
    // the built-in table is still the one the code was decoded for: after a
    // registration the code is fused again and the names resolved anew.
    void ensure_builtins_current(const BytecodeProgram& program);

    std::vector<PreparedConstant> constants;
    PreparedFunction script;

private:
    const Insn* store_code(const std::vector<std::uint8_t>& code);
    void read_intrinsics(const BytecodeProgram& program);

    std::uint64_t builtins_version_ = 0;

    PoolFacts facts_;
    std::vector<std::vector<Insn>> code_blocks_;
    std::vector<std::unique_ptr<PreparedFunction>> functions_;
    // Functions past the addressable part of the pool, by pool index.
    std::unordered_map<std::size_t, const PreparedFunction*> far_functions_;
};

}  // namespace orlith::vm::detail
