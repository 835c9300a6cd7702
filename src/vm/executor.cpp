// The run loop and the instructions.
//
// One function holds the whole loop so that the stack pointer, the code
// pointer and the current frame's locals stay in registers. The code is the
// decoded form of decoded_code.h: one entry per byte offset with its
// operands ready, so `ip` points at an entry and each handler steps it past
// its instruction's bytes. Dispatch is a computed goto through a table built
// from opcodes.def where the compiler has labels as values, and a switch over
// the same list elsewhere. The loop is instantiated twice, with and without
// a cycle limit, so an unlimited run pays nothing for the limit check; the
// limited one runs only plain instructions, never superinstructions, so it
// stops at exactly the limit.
//
// Every instruction body is a block that ends before NEXT(): leaving a block
// by a computed goto would skip the destructors of the values declared in
// it, so the only jumps out of a block are ordinary gotos (FAIL, PUSH on
// overflow) or NEXT() from a point where nothing needs destroying.
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <iterator>
#include <new>
#include <stdexcept>

#include "bytecode/opcode.h"
#include "common/decimal.h"
#include "runtime/char_cursor.h"
#include "runtime/collection_builtins.h"
#include "runtime/messages.h"
#include "vm/machine.h"
#include "vm/prepared_program.h"

#if defined(__GNUC__) && !defined(ORLITH_VM_SWITCH_DISPATCH)
#define ORLITH_VM_COMPUTED_GOTO 1
#else
#define ORLITH_VM_COMPUTED_GOTO 0
#endif

namespace orlith {
namespace {

using vm::detail::BuiltinState;
using vm::detail::comparison_mask;
using vm::detail::Insn;
using vm::detail::instruction_length;
using vm::detail::PreparedConstant;
using vm::detail::PreparedFunction;

std::string quoted(std::string_view s) {
    std::string out;
    out.reserve(s.size() + 2);
    out += '\'';
    out += s;
    out += '\'';
    return out;
}

std::string two_types(const char* head, const VmValue& a, const VmValue& b) {
    return head + quoted(a.type_name()) + " and " + quoted(b.type_name());
}

std::string hex_byte(std::uint8_t byte) {
    static constexpr char kHex[] = "0123456789abcdef";
    return std::string("0x") + kHex[byte >> 4] + kHex[byte & 0xF];
}

std::string bad_constant(std::uint32_t index, std::size_t pool_size) {
    return "Constant index " + std::to_string(index) + " out of range (pool has " + std::to_string(pool_size) +
           " constants)";
}

std::string out_of_bounds(const char* what, std::int64_t index, std::size_t len) {
    return std::string(what) + std::to_string(index) + " out of bounds (len " + std::to_string(len) + ")";
}

std::int64_t wrap_add(std::int64_t a, std::int64_t b) {
    return static_cast<std::int64_t>(static_cast<std::uint64_t>(a) + static_cast<std::uint64_t>(b));
}
std::int64_t wrap_sub(std::int64_t a, std::int64_t b) {
    return static_cast<std::int64_t>(static_cast<std::uint64_t>(a) - static_cast<std::uint64_t>(b));
}
std::int64_t wrap_mul(std::int64_t a, std::int64_t b) {
    return static_cast<std::int64_t>(static_cast<std::uint64_t>(a) * static_cast<std::uint64_t>(b));
}
// Callers exclude b == 0. The most negative Int divided by -1 gives itself
// (and remainder 0) instead of trapping.
std::int64_t wrap_div(std::int64_t a, std::int64_t b) {
    if (b == -1) return wrap_sub(0, a);
    return a / b;
}
std::int64_t wrap_mod(std::int64_t a, std::int64_t b) {
    if (b == -1) return 0;
    return a % b;
}

// The language's equality, with two Ints and two texts compared here: a
// character against a one-character constant is the common case in text
// walks.
[[gnu::always_inline]] inline bool values_equal(const VmValue& a, const VmValue& b) {
    if (a.is_int() && b.is_int()) return a.as_int() == b.as_int();
    if (a.is_string() && b.is_string()) {
        const VmString& x = a.string_object();
        const VmString& y = b.string_object();
        if (&x == &y) return true;
        if (x.size() != y.size()) return false;
        return x.size() == 0 || (x.data()[0] == y.data()[0] && std::memcmp(x.data(), y.data(), x.size()) == 0);
    }
    return a.equals(b);
}

bool less_than(const VmValue& a, const VmValue& b) {
    if (a.is_int() && b.is_int()) return a.as_int() < b.as_int();
    if (a.is_float() && b.is_float()) return a.as_float() < b.as_float();
    return false;
}
bool less_equal(const VmValue& a, const VmValue& b) {
    if (a.is_int() && b.is_int()) return a.as_int() <= b.as_int();
    if (a.is_float() && b.is_float()) return a.as_float() <= b.as_float();
    return false;
}

// The Int result of an operator inside a superinstruction, or false when the
// plain instruction has to run instead (a zero divisor fails there). Forced
// inline: the run loop is too large for the compiler to inline it on its own.
[[gnu::always_inline]] inline bool fused_int_op(std::uint32_t opcode, std::int64_t a, std::int64_t b, std::int64_t& out) {
    // The most frequent operators are tested before the jump table.
    if (opcode == static_cast<std::uint32_t>(Opcode::Add)) [[likely]] {
        out = wrap_add(a, b);
        return true;
    }
    if (opcode == static_cast<std::uint32_t>(Opcode::Sub)) [[likely]] {
        out = wrap_sub(a, b);
        return true;
    }
    if (opcode == static_cast<std::uint32_t>(Opcode::Mul)) {
        out = wrap_mul(a, b);
        return true;
    }
    switch (static_cast<Opcode>(opcode)) {
        case Opcode::Add: out = wrap_add(a, b); return true;
        case Opcode::Sub: out = wrap_sub(a, b); return true;
        case Opcode::Mul: out = wrap_mul(a, b); return true;
        case Opcode::Div:
            if (b == 0) return false;
            // A power of two divides by shifting (truncating toward zero as
            // the division does), without the processor's slow divide.
            if (b > 0 && (b & (b - 1)) == 0) [[likely]] {
                const int shift = std::countr_zero(static_cast<std::uint64_t>(b));
                const std::uint64_t bias = static_cast<std::uint64_t>(a >> 63) >> (64 - shift) % 64;
                out = shift == 0 ? a : static_cast<std::int64_t>(static_cast<std::uint64_t>(a) + bias) >> shift;
                return true;
            }
            out = wrap_div(a, b);
            return true;
        case Opcode::Mod:
            if (b == 0) return false;
            out = wrap_mod(a, b);
            return true;
        default: return false;
    }
}

// The Float result of an operator inside a superinstruction, or false for
// modulo, which the plain instruction refuses for Floats.
[[gnu::always_inline]] inline bool fused_float_op(std::uint32_t opcode, double a, double b, double& out) {
    // Tested in turn: each fused step's operator is fixed, so these branches
    // predict well where a jump table's indirect jump costs more.
    if (opcode == static_cast<std::uint32_t>(Opcode::Add)) {
        out = a + b;
    } else if (opcode == static_cast<std::uint32_t>(Opcode::Mul)) {
        out = a * b;
    } else if (opcode == static_cast<std::uint32_t>(Opcode::Sub)) {
        out = a - b;
    } else if (opcode == static_cast<std::uint32_t>(Opcode::Div)) {
        out = a / b;
    } else {
        return false;
    }
    return true;
}

// An operator inside a superinstruction on `a` and a number `b` whose type
// is already known (an Int constant held in the code entry, or the other
// operand's tag was checked): writes the plain instruction's result to
// `out`, a slot that holds no reference (raw, or a number), and returns
// true; returns false with nothing written when the plain instruction has
// to run instead (`a` of another type, a zero Int divisor, Float modulo).
// `out` may be `a`.
[[gnu::always_inline]] inline bool fused_number(std::uint32_t opcode, const VmValue& a, std::int64_t b, VmValue* out) {
    std::int64_t r;
    if (!a.is_int() || !fused_int_op(opcode, a.as_int(), b, r)) return false;
    ::new (out) VmValue(VmValue::make_int(r));
    return true;
}
[[gnu::always_inline]] inline bool fused_number(std::uint32_t opcode, const VmValue& a, double b, VmValue* out) {
    double r;
    if (!a.is_float() || !fused_float_op(opcode, a.as_float(), b, r)) return false;
    ::new (out) VmValue(VmValue::make_float(r));
    return true;
}

// The same on two Ints or two Floats; any other pair runs the plain
// instruction.
[[gnu::always_inline]] inline bool fused_number(std::uint32_t opcode, const VmValue& a, const VmValue& b, VmValue* out) {
    if (b.is_int()) [[likely]] return fused_number(opcode, a, b.as_int(), out);
    if (b.is_float()) return fused_number(opcode, a, b.as_float(), out);
    return false;
}

// A comparison fused with its jump, of `a` and a number `b` whose type is
// already known, with the plain comparison's result; false when `a` is of
// another type, which the plain comparison decides. `mask` is
// vm::detail::comparison_mask of the comparison.
[[gnu::always_inline]] inline bool fused_compare(std::uint32_t mask, const VmValue& a, std::int64_t b, bool& out) {
    if (!a.is_int()) return false;
    const std::int64_t x = a.as_int();
    const unsigned outcome = x < b ? 0 : (x == b ? 1 : 2);
    out = (mask >> outcome) & 1u;
    return true;
}
[[gnu::always_inline]] inline bool fused_compare(std::uint32_t mask, const VmValue& a, double b, bool& out) {
    if (!a.is_float()) return false;
    const double x = a.as_float();
    const unsigned outcome = x < b ? 0 : (x == b ? 1 : (x > b ? 2 : 3));  // 3: a NaN takes part
    out = (mask >> outcome) & 1u;
    return true;
}

// The same for two Ints or two Floats; any other pair runs the plain
// comparison.
[[gnu::always_inline]] inline bool fused_compare(std::uint32_t mask, const VmValue& a, const VmValue& b, bool& out) {
    if (b.is_int()) [[likely]] return fused_compare(mask, a, b.as_int(), out);
    if (b.is_float()) return fused_compare(mask, a, b.as_float(), out);
    return false;
}

// The Float of the number `a` op `b` (as fused_number gives it), for a
// to_float applied to the result; false when the plain instructions have to
// run instead.
template <typename Number>
[[gnu::always_inline]] inline bool fused_number_float(std::uint32_t opcode, const VmValue& a, const Number& b,
                                                      double& out) {
    VmValue r;
    if (!fused_number(opcode, a, b, &r)) return false;
    out = r.is_int() ? static_cast<double>(r.as_int()) : r.as_float();
    return true;
}

// The number (x first y) then z, written to `out`, a slot that holds no
// reference (it may be any of the three); false with nothing written when
// the plain instructions have to run instead. The partial result lives
// here, not in the run loop, whose indirect jumps may not leave the scope
// of a value.
[[gnu::always_inline]] inline bool fused_two_ops(std::uint32_t first, std::uint32_t then, const VmValue& x,
                                                 const VmValue& y, const VmValue& z, VmValue* out) {
    VmValue partial;
    return fused_number(first, x, y, &partial) && fused_number(then, partial, z, out);
}

// x op y tested against the number `k` by a comparison fused with its jump
// (fused_compare), with the comparison's result; false when the plain
// instructions have to run instead.
template <typename Number>
[[gnu::always_inline]] inline bool fused_sum_compare(std::uint32_t opcode, std::uint32_t mask, const VmValue& x,
                                                     const VmValue& y, const Number& k, bool& out) {
    VmValue sum;
    return fused_number(opcode, x, y, &sum) && fused_compare(mask, sum, k, out);
}

// The number x op y op z of the three locals a kOpLocalAffine entry names
// (decoded_code.h), written to `out` as fused_two_ops does.
[[gnu::always_inline]] inline bool fused_affine(const Insn& insn, const VmValue* locals, std::uint32_t nlocals,
                                                VmValue* out) {
    const std::uint32_t x = insn.b & 0xFFFF;
    const std::uint32_t y = insn.b >> 16;
    const std::uint32_t z = insn.c & 0xFFFF;
    if (x >= nlocals || y >= nlocals || z >= nlocals) return false;
    return fused_two_ops((insn.c >> 16) & 0xFF, insn.c >> 24, locals[x], locals[y], locals[z], out);
}

// All three values are Ints (whose tag is 0), tested at once.
static_assert(static_cast<unsigned>(VmTag::Int) == 0);
[[gnu::always_inline]] inline bool int_tags(const VmValue& a, const VmValue& b, const VmValue& c) {
    return (static_cast<unsigned>(a.tag()) | static_cast<unsigned>(b.tag()) | static_cast<unsigned>(c.tag())) == 0;
}

std::string truncated_operand(std::uint32_t bytes) {
    switch (bytes) {
        case 2: return "Truncated u16 instruction operand";
        case 4: return "Truncated u32 instruction operand";
        default: return "Truncated instruction operand";
    }
}

// struct_field for a struct type other than the one the name last found:
// looks the name up and remembers the type.
[[gnu::noinline]] VmValue* find_struct_field(PreparedConstant& name, VmStructInstance& s) {
    const std::ptrdiff_t i = s.type().field_index(name.value.as_string());
    if (i < 0) return nullptr;
    name.field_type = s.type_ref();
    name.field_index = static_cast<std::uint32_t>(i);
    return &s.field_value(static_cast<std::size_t>(i));
}

// The field of a struct named by a String constant, or null when the struct
// has no such field; see PreparedConstant::field_type.
[[gnu::always_inline]] inline VmValue* struct_field(PreparedConstant& name, VmStructInstance& s) {
    if (name.field_type.get() == &s.type()) [[likely]] return &s.field_value(name.field_index);
    return find_struct_field(name, s);
}

// Runs a built-in's handler. An allocation that fails inside it (a huge text
// or array) becomes an ordinary, catchable failure instead of ending the
// process. Kept out of line so the dispatch loop carries no handler tables.
[[gnu::noinline]] VmBuiltinResult call_builtin(VmBuiltinHandler handler, OrlithVM& vm, std::span<VmValue> args) {
    try {
        return handler(vm, args);
    } catch (const std::bad_alloc&) {
        return err(std::string(vm::kOutOfMemory));
    } catch (const std::length_error&) {
        return err(std::string(vm::kOutOfMemory));
    }
}

// Joins two texts into `a`; false, with `a` unchanged, when the system
// refuses the memory for the result, which then fails the instruction as
// any failure does (a try catches it).
bool concat_into(VmValue& a, const VmValue& b) noexcept {
    try {
        a = VmValue::concat(a.string_object(), b.string_object());
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    } catch (const std::length_error&) {
        return false;
    }
}

void resolve_builtin(PreparedConstant& c) {
    const std::optional<BuiltinId> id = builtins::lookup(c.value.as_string());
    if (!id) {
        c.builtin_state = BuiltinState::Unknown;
        return;
    }
    c.builtin = vm::builtin_handler(*id);
    c.builtin_state = c.builtin ? BuiltinState::Handler : BuiltinState::Unregistered;
}

// Appends to an array; false when there is no memory for it (the plain
// instruction then reports the failure).
[[gnu::noinline]] bool append_item(VmValueList& items, VmValue& value) noexcept {
    try {
        items.push_back(std::move(value));
        return true;
    } catch (...) {
        return false;
    }
}

// A new Array of the `n` values from `first` on, moved out of them.
[[gnu::noinline]] VmValue array_of(VmValue* first, std::size_t n) {
    VmValueList items;
    items.reserve(n);
    for (VmValue* p = first; p != first + n; ++p) items.emplace_back(std::move(*p));
    return VmValue::make_array(std::move(items));
}

}  // namespace

// The loop dispatches by computed goto. GCC's global common subexpression
// elimination would hoist values into the one dispatch block every handler
// jumps through, computing them before every instruction and holding
// registers the handlers need; GCC's manual advises turning it off for such
// code. Only for this function: the other code of its unity batch keeps it.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC push_options
#pragma GCC optimize("no-gcse")
#endif
template <bool kLimited>
Result<VmValue, VmError> OrlithVM::run(std::string& failure) {
    // The stack's base is read from the machine where it is needed (checks
    // for values below the top, failures): one value fewer held across the
    // whole loop.
#define stack (stack_.get())
    VmValue* stack_end = stack + stack_capacity_;
    VmValue* sp = stack + sp_;
    std::uint64_t cycles = cycle_count_;
    const std::uint64_t limit = cycle_limit_.value_or(0);
    PreparedConstant* const pool = prepared_ ? prepared_->constants.data() : nullptr;
    const std::size_t pool_size = prepared_ ? prepared_->constants.size() : 0;

    CallFrame* frame = nullptr;
    const Insn* code = nullptr;
    const Insn* ip = nullptr;
    VmValue* locals = nullptr;
    std::uint32_t nlocals = 0;
    // Shared by Call and the fused global call, and by Return and the fused
    // local return.
    std::uint32_t call_index = 0;
    std::uint32_t call_argc = 0;
    const PreparedFunction* call_fn = nullptr;
    // The function of a Function constant's index, or null.
    const auto function_of = [&](std::uint32_t index) -> const PreparedFunction* {
        const PreparedFunction* fn = index < pool_size ? pool[index].function : nullptr;
        return fn != nullptr ? fn : prepared_->function_at(*program_, index);
    };
    VmValue returned;

#if ORLITH_VM_COMPUTED_GOTO
    void* labels[vm::detail::kInternalOpCount];
    for (void*& label : labels) label = &&op_invalid;
#define ORLITH_OPCODE(name, byte, operands) labels[byte] = &&op_##name;
#include "bytecode/opcodes.def"
#undef ORLITH_OPCODE
    labels[vm::detail::kOpEndOfCode] = &&op_end_of_code;
    labels[vm::detail::kOpTruncated] = &&op_truncated;
    labels[vm::detail::kOpStoreLocalPop] = &&op_StoreLocalPop;
    labels[vm::detail::kOpLoadLocal2] = &&op_LoadLocal2;
    labels[vm::detail::kOpLocalConstArith] = &&op_LocalConstArith;
    labels[vm::detail::kOpLocalConstArithPool] = &&op_LocalConstArithPool;
    labels[vm::detail::kOpLocalConstArithGlobal] = &&op_LocalConstArithGlobal;
    labels[vm::detail::kOpArithStorePop] = &&op_ArithStorePop;
    labels[vm::detail::kOpAddStoreGlobalPop] = &&op_AddStoreGlobalPop;
    labels[vm::detail::kOpLocalConstArithStore] = &&op_LocalConstArithStore;
    labels[vm::detail::kOpLocalConstArithStorePool] = &&op_LocalConstArithStorePool;
    labels[vm::detail::kOpCompareJump] = &&op_CompareJump;
    labels[vm::detail::kOpLocalConstCompareJump] = &&op_LocalConstCompareJump;
    labels[vm::detail::kOpLocalConstCompareJumpPool] = &&op_LocalConstCompareJumpPool;
    labels[vm::detail::kOpLocalConstCompareJumpGlobal] = &&op_LocalConstCompareJumpGlobal;
    labels[vm::detail::kOpLocalLocalCompareJump] = &&op_LocalLocalCompareJump;
    labels[vm::detail::kOpLocalIndex] = &&op_LocalIndex;
    labels[vm::detail::kOpLocalGetField] = &&op_LocalGetField;
    labels[vm::detail::kOpLocalReturn] = &&op_LocalReturn;
    labels[vm::detail::kOpLoadGlobalCall] = &&op_LoadGlobalCall;
    labels[vm::detail::kOpLocalGlobalCall] = &&op_LocalGlobalCall;
    labels[vm::detail::kOpArithReturn] = &&op_ArithReturn;
    labels[vm::detail::kOpLocalConstArithCall] = &&op_LocalConstArithCall;
    labels[vm::detail::kOpLocalConstArithCallPool] = &&op_LocalConstArithCallPool;
    labels[vm::detail::kOpUnitReturn] = &&op_UnitReturn;
    labels[vm::detail::kOpConstArith] = &&op_ConstArith;
    labels[vm::detail::kOpConstArithPool] = &&op_ConstArithPool;
    labels[vm::detail::kOpConstArithGlobal] = &&op_ConstArithGlobal;
    labels[vm::detail::kOpLocalLocalConstArith] = &&op_LocalLocalConstArith;
    labels[vm::detail::kOpLocalLocalConstArithPool] = &&op_LocalLocalConstArithPool;
    labels[vm::detail::kOpBuiltinMapHasJump] = &&op_BuiltinMapHasJump;
    labels[vm::detail::kOpLocalLocalIndex] = &&op_LocalLocalIndex;
    labels[vm::detail::kOpLocalLocalConstArithIndex] = &&op_LocalLocalConstArithIndex;
    labels[vm::detail::kOpLocalLocalConstArithIndexPool] = &&op_LocalLocalConstArithIndexPool;
    labels[vm::detail::kOpJumpToLocalConstCompare] = &&op_JumpToLocalConstCompare;
    labels[vm::detail::kOpJumpToLocalConstComparePool] = &&op_JumpToLocalConstComparePool;
    labels[vm::detail::kOpJumpToLocalConstCompareGlobal] = &&op_JumpToLocalConstCompareGlobal;
    labels[vm::detail::kOpJumpToLocalLocalCompare] = &&op_JumpToLocalLocalCompare;
    labels[vm::detail::kOpLocalLocalArith] = &&op_LocalLocalArith;
    labels[vm::detail::kOpLocalArith] = &&op_LocalArith;
    labels[vm::detail::kOpLocalLocalGetField] = &&op_LocalLocalGetField;
    labels[vm::detail::kOpArithSetField] = &&op_ArithSetField;
    labels[vm::detail::kOpLocalLocalIndexArith] = &&op_LocalLocalIndexArith;
    labels[vm::detail::kOpLocalLocalLocalIndexArith] = &&op_LocalLocalLocalIndexArith;
    labels[vm::detail::kOpArithConstArith] = &&op_ArithConstArith;
    labels[vm::detail::kOpArithConstArithPool] = &&op_ArithConstArithPool;
    labels[vm::detail::kOpArithConstArithGlobal] = &&op_ArithConstArithGlobal;
    labels[vm::detail::kOpLoadNumberPool] = &&op_LoadNumberPool;
    labels[vm::detail::kOpLoadNumber] = &&op_LoadNumber;
    labels[vm::detail::kOpLocalArithConstArithPool] = &&op_LocalArithConstArithPool;
    labels[vm::detail::kOpLocalArithConstArithGlobal] = &&op_LocalArithConstArithGlobal;
    labels[vm::detail::kOpLocalArithConstArith] = &&op_LocalArithConstArith;
    labels[vm::detail::kOpBuiltinLen] = &&op_BuiltinLen;
    labels[vm::detail::kOpBuiltinPush] = &&op_BuiltinPush;
    labels[vm::detail::kOpBuiltinMapHas] = &&op_BuiltinMapHas;
    labels[vm::detail::kOpBuiltinMapGet] = &&op_BuiltinMapGet;
    labels[vm::detail::kOpBuiltinToFloat] = &&op_BuiltinToFloat;
    labels[vm::detail::kOpBuiltinSqrt] = &&op_BuiltinSqrt;
    labels[vm::detail::kOpForNextJump] = &&op_ForNextJump;
    labels[vm::detail::kOpJumpToForNext] = &&op_JumpToForNext;
    labels[vm::detail::kOpLocalLocalArithConstArith] = &&op_LocalLocalArithConstArith;
    labels[vm::detail::kOpLocalLocalArithConstArithPool] = &&op_LocalLocalArithConstArithPool;
    labels[vm::detail::kOpLocalLocalArithConstArithGlobal] = &&op_LocalLocalArithConstArithGlobal;
    labels[vm::detail::kOpLocalSetIndex] = &&op_LocalSetIndex;
    labels[vm::detail::kOpLocalConst] = &&op_LocalConst;
    labels[vm::detail::kOpLocalConstPool] = &&op_LocalConstPool;
    labels[vm::detail::kOpBuiltinToFloatArith] = &&op_BuiltinToFloatArith;
    labels[vm::detail::kOpLocalToFloat] = &&op_LocalToFloat;
    labels[vm::detail::kOpLocalLocalArithStore] = &&op_LocalLocalArithStore;
    labels[vm::detail::kOpLocalAffine] = &&op_LocalAffine;
    labels[vm::detail::kOpLocalAffineIndex] = &&op_LocalAffineIndex;
    labels[vm::detail::kOpLocalAffineIndexArith] = &&op_LocalAffineIndexArith;
    labels[vm::detail::kOpLocalLocalArithStoreLoop] = &&op_LocalLocalArithStoreLoop;
    labels[vm::detail::kOpLocalConstArithStoreLoop] = &&op_LocalConstArithStoreLoop;
    labels[vm::detail::kOpLocalConstArithStorePoolLoop] = &&op_LocalConstArithStorePoolLoop;
    labels[vm::detail::kOpLocalLocalGlobalCall] = &&op_LocalLocalGlobalCall;
    labels[vm::detail::kOpLocalCallLocalLocal] = &&op_LocalCallLocalLocal;
    labels[vm::detail::kOpBuiltinToFloatArithReturn] = &&op_BuiltinToFloatArithReturn;
    labels[vm::detail::kOpLocalConstArithToFloatAdd] = &&op_LocalConstArithToFloatAdd;
    labels[vm::detail::kOpLocalConstArithToFloatAddPool] = &&op_LocalConstArithToFloatAddPool;
    labels[vm::detail::kOpLocalConstArithToFloatSub] = &&op_LocalConstArithToFloatSub;
    labels[vm::detail::kOpLocalConstArithToFloatSubPool] = &&op_LocalConstArithToFloatSubPool;
    labels[vm::detail::kOpLocalConstArithToFloatMul] = &&op_LocalConstArithToFloatMul;
    labels[vm::detail::kOpLocalConstArithToFloatMulPool] = &&op_LocalConstArithToFloatMulPool;
    labels[vm::detail::kOpLocalConstArithToFloatDiv] = &&op_LocalConstArithToFloatDiv;
    labels[vm::detail::kOpLocalConstArithToFloatDivPool] = &&op_LocalConstArithToFloatDivPool;
    labels[vm::detail::kOpLocalToFloatConstAdd] = &&op_LocalToFloatConstAdd;
    labels[vm::detail::kOpLocalToFloatConstSub] = &&op_LocalToFloatConstSub;
    labels[vm::detail::kOpLocalToFloatConstMul] = &&op_LocalToFloatConstMul;
    labels[vm::detail::kOpLocalToFloatConstDiv] = &&op_LocalToFloatConstDiv;
    labels[vm::detail::kOpArithStorePopLoop] = &&op_ArithStorePopLoop;
    labels[vm::detail::kOpSetIndexLoop] = &&op_SetIndexLoop;
    labels[vm::detail::kOpLocalArithStore] = &&op_LocalArithStore;
    labels[vm::detail::kOpConstCompareJump] = &&op_ConstCompareJump;
    labels[vm::detail::kOpConstCompareJumpPool] = &&op_ConstCompareJumpPool;
    labels[vm::detail::kOpConstCompareJumpGlobal] = &&op_ConstCompareJumpGlobal;
    labels[vm::detail::kOpLocalLocalArithAdd] = &&op_LocalLocalArithAdd;
    labels[vm::detail::kOpLocalLocalArithSub] = &&op_LocalLocalArithSub;
    labels[vm::detail::kOpLocalLocalArithMul] = &&op_LocalLocalArithMul;
    labels[vm::detail::kOpLocalLocalArithDiv] = &&op_LocalLocalArithDiv;
    labels[vm::detail::kOpLocalLocalArithStoreAdd] = &&op_LocalLocalArithStoreAdd;
    labels[vm::detail::kOpLocalLocalArithStoreSub] = &&op_LocalLocalArithStoreSub;
    labels[vm::detail::kOpLocalLocalArithStoreMul] = &&op_LocalLocalArithStoreMul;
    labels[vm::detail::kOpLocalLocalArithStoreDiv] = &&op_LocalLocalArithStoreDiv;
    labels[vm::detail::kOpLocalArithStoreAdd] = &&op_LocalArithStoreAdd;
    labels[vm::detail::kOpLocalArithStoreSub] = &&op_LocalArithStoreSub;
    labels[vm::detail::kOpLocalArithStoreMul] = &&op_LocalArithStoreMul;
    labels[vm::detail::kOpLocalArithStoreDiv] = &&op_LocalArithStoreDiv;
    labels[vm::detail::kOpLocalAffineStore] = &&op_LocalAffineStore;
    labels[vm::detail::kOpLocalLocalArithConstCompareJump] = &&op_LocalLocalArithConstCompareJump;
    labels[vm::detail::kOpLocalLocalArithConstCompareJumpPool] = &&op_LocalLocalArithConstCompareJumpPool;
    labels[vm::detail::kOpLocalAffineStoreAddAdd] = &&op_LocalAffineStoreAddAdd;
    labels[vm::detail::kOpLocalAffineStoreAddSub] = &&op_LocalAffineStoreAddSub;
    labels[vm::detail::kOpLocalAffineStoreAddMul] = &&op_LocalAffineStoreAddMul;
    labels[vm::detail::kOpLocalAffineStoreAddDiv] = &&op_LocalAffineStoreAddDiv;
    labels[vm::detail::kOpLocalAffineStoreSubAdd] = &&op_LocalAffineStoreSubAdd;
    labels[vm::detail::kOpLocalAffineStoreSubSub] = &&op_LocalAffineStoreSubSub;
    labels[vm::detail::kOpLocalAffineStoreSubMul] = &&op_LocalAffineStoreSubMul;
    labels[vm::detail::kOpLocalAffineStoreSubDiv] = &&op_LocalAffineStoreSubDiv;
    labels[vm::detail::kOpLocalAffineStoreMulAdd] = &&op_LocalAffineStoreMulAdd;
    labels[vm::detail::kOpLocalAffineStoreMulSub] = &&op_LocalAffineStoreMulSub;
    labels[vm::detail::kOpLocalAffineStoreMulMul] = &&op_LocalAffineStoreMulMul;
    labels[vm::detail::kOpLocalAffineStoreMulDiv] = &&op_LocalAffineStoreMulDiv;
    labels[vm::detail::kOpLocalAffineStoreDivAdd] = &&op_LocalAffineStoreDivAdd;
    labels[vm::detail::kOpLocalAffineStoreDivSub] = &&op_LocalAffineStoreDivSub;
    labels[vm::detail::kOpLocalAffineStoreDivMul] = &&op_LocalAffineStoreDivMul;
    labels[vm::detail::kOpLocalAffineStoreDivDiv] = &&op_LocalAffineStoreDivDiv;
    labels[vm::detail::kOpLocalLocalArithAddConstCompareJump] = &&op_LocalLocalArithAddConstCompareJump;
    labels[vm::detail::kOpLocalLocalArithAddConstCompareJumpPool] = &&op_LocalLocalArithAddConstCompareJumpPool;
    labels[vm::detail::kOpLocalLocalArithSubConstCompareJump] = &&op_LocalLocalArithSubConstCompareJump;
    labels[vm::detail::kOpLocalLocalArithSubConstCompareJumpPool] = &&op_LocalLocalArithSubConstCompareJumpPool;
    labels[vm::detail::kOpLocalLocalArithMulConstCompareJump] = &&op_LocalLocalArithMulConstCompareJump;
    labels[vm::detail::kOpLocalLocalArithMulConstCompareJumpPool] = &&op_LocalLocalArithMulConstCompareJumpPool;
    labels[vm::detail::kOpLocalLocalArithDivConstCompareJump] = &&op_LocalLocalArithDivConstCompareJump;
    labels[vm::detail::kOpLocalLocalArithDivConstCompareJumpPool] = &&op_LocalLocalArithDivConstCompareJumpPool;
// A limited run keeps its count in the machine too, so that it stays exact
// when an instruction is left by an exception (memory refused).
#define NEXT()                                              \
    do {                                                    \
        ++cycles;                                           \
        if (kLimited) {                                     \
            if (cycles > limit) goto cycle_limit;           \
            cycle_count_ = cycles;                          \
        }                                                   \
        goto* labels[kLimited ? ip->base : ip->op];         \
    } while (0)
// A superinstruction whose fast path does not apply runs its first
// instruction alone; the cycle is already counted.
#define FALLBACK() goto* labels[ip->base]
#else
    std::uint16_t op = 0;
#define NEXT() goto next
#define FALLBACK()       \
    do {                 \
        op = ip->base;   \
        goto dispatch;   \
    } while (0)
#endif

// The end of a step whose `loop` form (decoded_code.h) closes a loop body:
// the jump back to the fused range test follows, and the test runs without
// a dispatch of its own.
#define END_STEP(loop)        \
    do {                      \
        if (loop) goto loop_tail; \
        NEXT();               \
    } while (0)
// The end of the loop form of a step of five instructions, `bytes` long,
// that stores into a local (local = local op x). When it is the whole body
// of the range loop (the test's body starts with it), the following rounds
// run here while each takes the fast
// path of both: `again` repeats the step, false when the plain instructions
// have to run. Each round counts the cycles of its eight instructions. The
// run goes on at the loop's exit or at the step that did not apply
// (rounds_end), or with the round at the jump after the step when the range
// is of another kind (END_STEP(true)).
#define ROUNDS_OF_ONE_STEP(bytes, again)                                                         \
    do {                                                                                         \
        const Insn* const body_ = ip;                                                            \
        ip += (bytes);                                                                           \
        const Insn* const head_ = code + ip->a;                                                  \
        constexpr std::size_t kTest_ =                                                           \
            instruction_length(Opcode::ForNext) + instruction_length(Opcode::JumpIfFalse);       \
        const std::uint32_t s_ = head_->a;                                                       \
        if (head_ + kTest_ != body_ || s_ + 3 >= nlocals) break;                                 \
        VmValue* const st_ = locals + s_;                                                        \
        /* Full rounds are counted apart and their cycles added on leaving. */                   \
        std::uint64_t rounds_ = 0;                                                               \
        while (int_tags(st_[0], st_[1], st_[2]) && !st_[3].is_heap()) {                          \
            const std::int64_t left_ = st_[0].as_int();                                          \
            if (left_ == 0) {                                                                    \
                cycles += 8 * rounds_ + 3; /* Jump, ForNext, JumpIfFalse */                      \
                ip = code + head_->c;                                                            \
                goto rounds_end;                                                                 \
            }                                                                                    \
            RANGE_ADVANCE(st_, left_);                                                           \
            if (!(again)) {                                                                      \
                cycles += 8 * rounds_ + 3;                                                       \
                ip = body_;                                                                      \
                goto rounds_end;                                                                 \
            }                                                                                    \
            ++rounds_;                                                                           \
        }                                                                                        \
        cycles += 8 * rounds_;                                                                   \
    } while (0)
// A range round on the hidden locals `st` (the rounds left, the next value,
// the step, all Ints; the variable, holding no reference) with `left` rounds
// left, not 0: the variable takes the value and the range moves on.
#define RANGE_ADVANCE(st, left)                                                  \
    do {                                                                         \
        const std::int64_t v_ = (st)[1].as_int();                                \
        (st)[0].overwrite_int_number(wrap_sub((left), 1));                       \
        (st)[1].overwrite_int_number(wrap_add(v_, (st)[2].as_int()));            \
        (st)[3].overwrite_int(v_);                                               \
    } while (0)
#define LOAD_FRAME()                                           \
    do {                                                       \
        frame = &frames_.back();                               \
        code = frame->function->code;                          \
        ip = code + frame->ip;                                 \
        locals = locals_.get() + frame->locals_base;           \
        nlocals = frame->locals_count;                         \
    } while (0)
#define SAVE_STATE()                                           \
    do {                                                       \
        sp_ = static_cast<std::size_t>(sp - stack);            \
        cycle_count_ = cycles;                                 \
    } while (0)
#define FAIL(message)          \
    do {                       \
        failure = (message);   \
        goto fail;             \
    } while (0)
#define COUNT() static_cast<std::size_t>(sp - stack)
// Fewer than `n` values on the stack, for a small constant `n`.
#define BELOW(n) (sp < stack + (n))
// Steps past the plain instruction `name`.
#define STEP(name) (ip += instruction_length(Opcode::name))
// The stack grows (rarely) when full; the pointers into it are reloaded.
#define PUSH(value)                                                                         \
    do {                                                                                    \
        if (sp == stack_end) {                                                              \
            sp_ = static_cast<std::size_t>(sp - stack);                                     \
            if (!ensure_stack_room())                                                       \
                FAIL("Value stack overflow (max depth " + std::to_string(kMaxStackDepth) +  \
                     " values)");                                                           \
            stack_end = stack + stack_capacity_;                                            \
            sp = stack + sp_;                                                               \
        }                                                                                   \
        ::new (sp++) VmValue(value); /* the slot holds no reference */                    \
    } while (0)
// Makes the frame's locals reach `slot`. The new slots are above the old
// top, so they hold Unit.
#define GROW_LOCALS(slot)                                                          \
    do {                                                                           \
        if ((slot) >= nlocals) [[unlikely]] {                                      \
            const std::size_t top = std::size_t{frame->locals_base} + (slot) + 1;  \
            reserve_locals(top);                                                   \
            locals_top_ = top;                                                     \
            nlocals = frame->locals_count = (slot) + 1;                            \
            locals = locals_.get() + frame->locals_base;                           \
        }                                                                          \
    } while (0)
// The next character of `text` from the byte offset in the Int slot `at`
// into the slot `var` (ASCII ones shared); `more` is false at the end.
#define TEXT_STEP(text, at, var, more)                                              \
    do {                                                                            \
        const auto pos_ = static_cast<std::uint64_t>((at).as_int());                \
        if (pos_ >= (text).size()) break;                                           \
        const auto byte_ = static_cast<unsigned char>((text).data()[pos_]);         \
        if (byte_ < 0x80) [[likely]] {                                              \
            (var) = ascii_char(byte_);                                              \
            (at).overwrite_int(static_cast<std::int64_t>(pos_ + 1));                \
        } else {                                                                    \
            const std::size_t end_ = runtime::next_char((text).view(), pos_);       \
            (var) = VmValue::make_string((text).view().substr(pos_, end_ - pos_));  \
            (at).overwrite_int(static_cast<std::int64_t>(end_));                    \
        }                                                                           \
        more = true;                                                                \
    } while (0)
// One round of the loop whose hidden locals start at slot `first` (see
// ForNext below); `more` tells whether the round runs, its variable bound.
#define FOR_STEP(first, more)                                                       \
    do {                                                                            \
        const std::uint32_t s_ = (first);                                           \
        more = false;                                                               \
        /* A range whose slots are there, Ints, the variable no reference. */      \
        if (s_ + 3 < nlocals) [[likely]] {                                          \
            VmValue* st = locals + s_;                                              \
            if (int_tags(st[0], st[1], st[2]) && !st[3].is_heap()) [[likely]] {     \
                const std::int64_t left = st[0].as_int();                           \
                if (left == 0) break;                                               \
                RANGE_ADVANCE(st, left);                                            \
                more = true;                                                        \
                break;                                                              \
            }                                                                       \
        }                                                                           \
        if (s_ + 1 >= nlocals || !locals[s_ + 1].is_int()) break;                   \
        if (locals[s_].is_int()) {                                                  \
            GROW_LOCALS(s_ + 3);                                                    \
            VmValue* st = locals + s_;                                              \
            const std::int64_t left = st[0].as_int();                               \
            if (left != 0 && st[2].is_int()) [[likely]] {                           \
                const std::int64_t v = st[1].as_int();                              \
                st[0].overwrite_int(wrap_sub(left, 1));                             \
                st[1].overwrite_int(wrap_add(v, st[2].as_int()));                   \
                if (st[3].is_heap()) [[unlikely]] {                                 \
                    st[3] = VmValue::make_int(v);                                   \
                } else {                                                            \
                    st[3].overwrite_int(v);                                         \
                }                                                                   \
                more = true;                                                        \
            } else if (st[2].is_string()) {                                         \
                TEXT_STEP(st[2].string_object(), st[0], st[3], more);               \
            } else if (st[2].is_array()) {                                          \
                const VmValueList& items_ = st[2].as_array().items;                 \
                const auto i_ = static_cast<std::uint64_t>(left);                   \
                if (i_ >= static_cast<std::uint64_t>(st[1].as_int()) || i_ >= items_.size()) break; \
                st[3] = items_[static_cast<std::size_t>(i_)];                       \
                st[0].overwrite_int(static_cast<std::int64_t>(i_ + 1));             \
                more = true;                                                        \
            }                                                                       \
        } else if (locals[s_].is_string()) {                                        \
            GROW_LOCALS(s_ + 2);                                                    \
            VmValue* st = locals + s_;                                              \
            TEXT_STEP(st[0].string_object(), st[1], st[2], more);                   \
        }                                                                           \
    } while (0)
// `returned` holds Unit whenever no return is under way (the push of the
// result moves out of it), so a result is constructed in place.
#define SET_RETURNED(value) ::new (&returned) VmValue(value)
#define NEED(n)                                     \
    do {                                            \
        if (COUNT() < static_cast<std::size_t>(n)) goto underflow; \
    } while (0)
// Superinstructions take their fast path only where every push of the
// plain sequence fits without growing the stack.
#define ROOM(n) (sp + (n) <= stack_end)
// Releases what a slot at or above the stack top still refers to: the slot
// becomes Unit first, then the object loses the reference (as assigning
// Unit would, without the call).
#define DROP(slot)                                      \
    do {                                                \
        VmValue& dropped_ = (slot);                     \
        if (dropped_.is_heap()) {                       \
            VmObject* const object_ = dropped_.u_.obj;  \
            ::new (&dropped_) VmValue();                \
            object_->release();                         \
        }                                               \
    } while (0)
// Replaces the two operands of a comparison with its Bool result.
#define SET_BOOL_RESULT(r)                                  \
    do {                                                    \
        --sp;                                               \
        DROP(*sp);                                          \
        if (sp[-1].is_heap()) {                             \
            sp[-1] = VmValue::make_bool(r);                 \
        } else {                                            \
            sp[-1].overwrite_bool(r);                       \
        }                                                   \
    } while (0)
// The Int and Float cases of a binary operator on the operands `a` and `b`:
// the result replaces `a` in place and the run moves on.
#define NUMERIC_RESULT(int_op, float_op)                            \
    do {                                                            \
        if (a.is_int() && b.is_int()) {                             \
            a.overwrite_int(int_op(a.as_int(), b.as_int()));        \
            --sp;                                                   \
            ++ip;                                                   \
            NEXT();                                                 \
        }                                                           \
        if (a.is_float() && b.is_float()) {                         \
            a.overwrite_float(a.as_float() float_op b.as_float());  \
            --sp;                                                   \
            ++ip;                                                   \
            NEXT();                                                 \
        }                                                           \
    } while (0)
// Takes the condition (always) and jumps when it is the Bool `when`.
#define CONDITIONAL_JUMP(when)                                                              \
    do {                                                                                    \
        NEED(1);                                                                            \
        const VmValue& c = *--sp;                                                           \
        if (!c.is_bool()) {                                                                 \
            failure = "Expected Bool in jump condition, found " + quoted(c.type_name());    \
            *sp = VmValue();                                                                \
            goto fail;                                                                      \
        }                                                                                   \
        if (c.as_bool() == (when)) {                                                        \
            ip = code + ip->a;                                                              \
        } else {                                                                            \
            STEP(JumpIfFalse);                                                              \
        }                                                                                   \
    } while (0)
// The slot of the global that the String constant `name` names, found once.
#define GLOBAL_SLOT(name) ((name).global_slot != PreparedConstant::kNoSlot ? (name).global_slot : resolve_global(name))
// The String constant an operand names.
#define NAME_CONSTANT(index)                                                            \
    do {                                                                                \
        if ((index) >= pool_size) FAIL(bad_constant((index), pool_size));               \
        if (pool[(index)].tag != Constant::Tag::String)                                 \
            FAIL("Constant " + std::to_string(index) + " is not a String name");        \
    } while (0)

frame_check:
    if (frames_.empty()) {
        VmValue result;
        if (sp != stack) result = std::move(*--sp);
        SAVE_STATE();
        return result;
    }
    LOAD_FRAME();
#if ORLITH_VM_COMPUTED_GOTO
    NEXT();
#else
next:
    ++cycles;
    if (kLimited) {
        if (cycles > limit) goto cycle_limit;
        cycle_count_ = cycles;
    }
    op = kLimited ? ip->base : ip->op;
dispatch:
    switch (op) {
#define ORLITH_OPCODE(name, byte, operands) \
    case byte: goto op_##name;
#include "bytecode/opcodes.def"
#undef ORLITH_OPCODE
        case vm::detail::kOpEndOfCode: goto op_end_of_code;
        case vm::detail::kOpTruncated: goto op_truncated;
        case vm::detail::kOpStoreLocalPop: goto op_StoreLocalPop;
        case vm::detail::kOpLoadLocal2: goto op_LoadLocal2;
        case vm::detail::kOpLocalConstArith: goto op_LocalConstArith;
        case vm::detail::kOpLocalConstArithPool: goto op_LocalConstArithPool;
        case vm::detail::kOpLocalConstArithGlobal: goto op_LocalConstArithGlobal;
        case vm::detail::kOpArithStorePop: goto op_ArithStorePop;
        case vm::detail::kOpAddStoreGlobalPop: goto op_AddStoreGlobalPop;
        case vm::detail::kOpLocalConstArithStore: goto op_LocalConstArithStore;
        case vm::detail::kOpLocalConstArithStorePool: goto op_LocalConstArithStorePool;
        case vm::detail::kOpCompareJump: goto op_CompareJump;
        case vm::detail::kOpLocalConstCompareJump: goto op_LocalConstCompareJump;
        case vm::detail::kOpLocalConstCompareJumpPool: goto op_LocalConstCompareJumpPool;
        case vm::detail::kOpLocalConstCompareJumpGlobal: goto op_LocalConstCompareJumpGlobal;
        case vm::detail::kOpLocalLocalCompareJump: goto op_LocalLocalCompareJump;
        case vm::detail::kOpLocalIndex: goto op_LocalIndex;
        case vm::detail::kOpLocalGetField: goto op_LocalGetField;
        case vm::detail::kOpLocalReturn: goto op_LocalReturn;
        case vm::detail::kOpLoadGlobalCall: goto op_LoadGlobalCall;
        case vm::detail::kOpLocalGlobalCall: goto op_LocalGlobalCall;
        case vm::detail::kOpArithReturn: goto op_ArithReturn;
        case vm::detail::kOpLocalConstArithCall: goto op_LocalConstArithCall;
        case vm::detail::kOpLocalConstArithCallPool: goto op_LocalConstArithCallPool;
        case vm::detail::kOpUnitReturn: goto op_UnitReturn;
        case vm::detail::kOpConstArith: goto op_ConstArith;
        case vm::detail::kOpConstArithPool: goto op_ConstArithPool;
        case vm::detail::kOpConstArithGlobal: goto op_ConstArithGlobal;
        case vm::detail::kOpLocalLocalConstArith: goto op_LocalLocalConstArith;
        case vm::detail::kOpLocalLocalConstArithPool: goto op_LocalLocalConstArithPool;
        case vm::detail::kOpBuiltinMapHasJump: goto op_BuiltinMapHasJump;
        case vm::detail::kOpLocalLocalIndex: goto op_LocalLocalIndex;
        case vm::detail::kOpLocalLocalConstArithIndex: goto op_LocalLocalConstArithIndex;
        case vm::detail::kOpLocalLocalConstArithIndexPool: goto op_LocalLocalConstArithIndexPool;
        case vm::detail::kOpJumpToLocalConstCompare: goto op_JumpToLocalConstCompare;
        case vm::detail::kOpJumpToLocalConstComparePool: goto op_JumpToLocalConstComparePool;
        case vm::detail::kOpJumpToLocalConstCompareGlobal: goto op_JumpToLocalConstCompareGlobal;
        case vm::detail::kOpJumpToLocalLocalCompare: goto op_JumpToLocalLocalCompare;
        case vm::detail::kOpLocalLocalArith: goto op_LocalLocalArith;
        case vm::detail::kOpLocalArith: goto op_LocalArith;
        case vm::detail::kOpLocalLocalGetField: goto op_LocalLocalGetField;
        case vm::detail::kOpArithSetField: goto op_ArithSetField;
        case vm::detail::kOpLocalLocalIndexArith: goto op_LocalLocalIndexArith;
        case vm::detail::kOpLocalLocalLocalIndexArith: goto op_LocalLocalLocalIndexArith;
        case vm::detail::kOpArithConstArith: goto op_ArithConstArith;
        case vm::detail::kOpArithConstArithPool: goto op_ArithConstArithPool;
        case vm::detail::kOpArithConstArithGlobal: goto op_ArithConstArithGlobal;
        case vm::detail::kOpLoadNumberPool: goto op_LoadNumberPool;
        case vm::detail::kOpLoadNumber: goto op_LoadNumber;
        case vm::detail::kOpLocalArithConstArithPool: goto op_LocalArithConstArithPool;
        case vm::detail::kOpLocalArithConstArithGlobal: goto op_LocalArithConstArithGlobal;
        case vm::detail::kOpLocalArithConstArith: goto op_LocalArithConstArith;
        case vm::detail::kOpBuiltinLen: goto op_BuiltinLen;
        case vm::detail::kOpBuiltinPush: goto op_BuiltinPush;
        case vm::detail::kOpBuiltinMapHas: goto op_BuiltinMapHas;
        case vm::detail::kOpBuiltinMapGet: goto op_BuiltinMapGet;
        case vm::detail::kOpBuiltinToFloat: goto op_BuiltinToFloat;
        case vm::detail::kOpBuiltinSqrt: goto op_BuiltinSqrt;
        case vm::detail::kOpForNextJump: goto op_ForNextJump;
        case vm::detail::kOpJumpToForNext: goto op_JumpToForNext;
        case vm::detail::kOpLocalLocalArithConstArith: goto op_LocalLocalArithConstArith;
        case vm::detail::kOpLocalLocalArithConstArithPool: goto op_LocalLocalArithConstArithPool;
        case vm::detail::kOpLocalLocalArithConstArithGlobal: goto op_LocalLocalArithConstArithGlobal;
        case vm::detail::kOpLocalSetIndex: goto op_LocalSetIndex;
        case vm::detail::kOpLocalConst: goto op_LocalConst;
        case vm::detail::kOpLocalConstPool: goto op_LocalConstPool;
        case vm::detail::kOpBuiltinToFloatArith: goto op_BuiltinToFloatArith;
        case vm::detail::kOpLocalToFloat: goto op_LocalToFloat;
        case vm::detail::kOpLocalLocalArithStore: goto op_LocalLocalArithStore;
        case vm::detail::kOpLocalAffine: goto op_LocalAffine;
        case vm::detail::kOpLocalAffineIndex: goto op_LocalAffineIndex;
        case vm::detail::kOpLocalAffineIndexArith: goto op_LocalAffineIndexArith;
        case vm::detail::kOpLocalLocalArithStoreLoop: goto op_LocalLocalArithStoreLoop;
        case vm::detail::kOpLocalConstArithStoreLoop: goto op_LocalConstArithStoreLoop;
        case vm::detail::kOpLocalConstArithStorePoolLoop: goto op_LocalConstArithStorePoolLoop;
        case vm::detail::kOpLocalLocalGlobalCall: goto op_LocalLocalGlobalCall;
        case vm::detail::kOpLocalCallLocalLocal: goto op_LocalCallLocalLocal;
        case vm::detail::kOpBuiltinToFloatArithReturn: goto op_BuiltinToFloatArithReturn;
        case vm::detail::kOpLocalConstArithToFloatAdd: goto op_LocalConstArithToFloatAdd;
        case vm::detail::kOpLocalConstArithToFloatAddPool: goto op_LocalConstArithToFloatAddPool;
        case vm::detail::kOpLocalConstArithToFloatSub: goto op_LocalConstArithToFloatSub;
        case vm::detail::kOpLocalConstArithToFloatSubPool: goto op_LocalConstArithToFloatSubPool;
        case vm::detail::kOpLocalConstArithToFloatMul: goto op_LocalConstArithToFloatMul;
        case vm::detail::kOpLocalConstArithToFloatMulPool: goto op_LocalConstArithToFloatMulPool;
        case vm::detail::kOpLocalConstArithToFloatDiv: goto op_LocalConstArithToFloatDiv;
        case vm::detail::kOpLocalConstArithToFloatDivPool: goto op_LocalConstArithToFloatDivPool;
        case vm::detail::kOpLocalToFloatConstAdd: goto op_LocalToFloatConstAdd;
        case vm::detail::kOpLocalToFloatConstSub: goto op_LocalToFloatConstSub;
        case vm::detail::kOpLocalToFloatConstMul: goto op_LocalToFloatConstMul;
        case vm::detail::kOpLocalToFloatConstDiv: goto op_LocalToFloatConstDiv;
        case vm::detail::kOpArithStorePopLoop: goto op_ArithStorePopLoop;
        case vm::detail::kOpSetIndexLoop: goto op_SetIndexLoop;
        case vm::detail::kOpLocalArithStore: goto op_LocalArithStore;
        case vm::detail::kOpConstCompareJump: goto op_ConstCompareJump;
        case vm::detail::kOpConstCompareJumpPool: goto op_ConstCompareJumpPool;
        case vm::detail::kOpConstCompareJumpGlobal: goto op_ConstCompareJumpGlobal;
        case vm::detail::kOpLocalLocalArithAdd: goto op_LocalLocalArithAdd;
        case vm::detail::kOpLocalLocalArithSub: goto op_LocalLocalArithSub;
        case vm::detail::kOpLocalLocalArithMul: goto op_LocalLocalArithMul;
        case vm::detail::kOpLocalLocalArithDiv: goto op_LocalLocalArithDiv;
        case vm::detail::kOpLocalLocalArithStoreAdd: goto op_LocalLocalArithStoreAdd;
        case vm::detail::kOpLocalLocalArithStoreSub: goto op_LocalLocalArithStoreSub;
        case vm::detail::kOpLocalLocalArithStoreMul: goto op_LocalLocalArithStoreMul;
        case vm::detail::kOpLocalLocalArithStoreDiv: goto op_LocalLocalArithStoreDiv;
        case vm::detail::kOpLocalArithStoreAdd: goto op_LocalArithStoreAdd;
        case vm::detail::kOpLocalArithStoreSub: goto op_LocalArithStoreSub;
        case vm::detail::kOpLocalArithStoreMul: goto op_LocalArithStoreMul;
        case vm::detail::kOpLocalArithStoreDiv: goto op_LocalArithStoreDiv;
        case vm::detail::kOpLocalAffineStore: goto op_LocalAffineStore;
        case vm::detail::kOpLocalLocalArithConstCompareJump: goto op_LocalLocalArithConstCompareJump;
        case vm::detail::kOpLocalLocalArithConstCompareJumpPool: goto op_LocalLocalArithConstCompareJumpPool;
        case vm::detail::kOpLocalAffineStoreAddAdd: goto op_LocalAffineStoreAddAdd;
        case vm::detail::kOpLocalAffineStoreAddSub: goto op_LocalAffineStoreAddSub;
        case vm::detail::kOpLocalAffineStoreAddMul: goto op_LocalAffineStoreAddMul;
        case vm::detail::kOpLocalAffineStoreAddDiv: goto op_LocalAffineStoreAddDiv;
        case vm::detail::kOpLocalAffineStoreSubAdd: goto op_LocalAffineStoreSubAdd;
        case vm::detail::kOpLocalAffineStoreSubSub: goto op_LocalAffineStoreSubSub;
        case vm::detail::kOpLocalAffineStoreSubMul: goto op_LocalAffineStoreSubMul;
        case vm::detail::kOpLocalAffineStoreSubDiv: goto op_LocalAffineStoreSubDiv;
        case vm::detail::kOpLocalAffineStoreMulAdd: goto op_LocalAffineStoreMulAdd;
        case vm::detail::kOpLocalAffineStoreMulSub: goto op_LocalAffineStoreMulSub;
        case vm::detail::kOpLocalAffineStoreMulMul: goto op_LocalAffineStoreMulMul;
        case vm::detail::kOpLocalAffineStoreMulDiv: goto op_LocalAffineStoreMulDiv;
        case vm::detail::kOpLocalAffineStoreDivAdd: goto op_LocalAffineStoreDivAdd;
        case vm::detail::kOpLocalAffineStoreDivSub: goto op_LocalAffineStoreDivSub;
        case vm::detail::kOpLocalAffineStoreDivMul: goto op_LocalAffineStoreDivMul;
        case vm::detail::kOpLocalAffineStoreDivDiv: goto op_LocalAffineStoreDivDiv;
        case vm::detail::kOpLocalLocalArithAddConstCompareJump: goto op_LocalLocalArithAddConstCompareJump;
        case vm::detail::kOpLocalLocalArithAddConstCompareJumpPool: goto op_LocalLocalArithAddConstCompareJumpPool;
        case vm::detail::kOpLocalLocalArithSubConstCompareJump: goto op_LocalLocalArithSubConstCompareJump;
        case vm::detail::kOpLocalLocalArithSubConstCompareJumpPool: goto op_LocalLocalArithSubConstCompareJumpPool;
        case vm::detail::kOpLocalLocalArithMulConstCompareJump: goto op_LocalLocalArithMulConstCompareJump;
        case vm::detail::kOpLocalLocalArithMulConstCompareJumpPool: goto op_LocalLocalArithMulConstCompareJumpPool;
        case vm::detail::kOpLocalLocalArithDivConstCompareJump: goto op_LocalLocalArithDivConstCompareJump;
        case vm::detail::kOpLocalLocalArithDivConstCompareJumpPool: goto op_LocalLocalArithDivConstCompareJumpPool;
        default: goto op_invalid;
    }
#endif

    // ---- Constants and the stack ----
op_Halt: {
    VmValue result;
    if (sp != stack) result = std::move(*--sp);
    pop_frames_to(0);
    SAVE_STATE();
    return result;
}
op_LoadConst: {
    const std::uint32_t index = ip->a;
    if (index >= pool_size) FAIL(bad_constant(index, pool_size));
    const PreparedConstant& c = pool[index];
    if (c.tag == Constant::Tag::StructDef) FAIL("Cannot load StructDef constant directly");
    PUSH(c.value);
    STEP(LoadConst);
}
    NEXT();
op_PushUnit:
    PUSH(VmValue());
    STEP(PushUnit);
    NEXT();
op_PushTrue:
    PUSH(VmValue::make_bool(true));
    STEP(PushTrue);
    NEXT();
op_PushFalse:
    PUSH(VmValue::make_bool(false));
    STEP(PushFalse);
    NEXT();
op_PushNull:
    PUSH(VmValue::null());
    STEP(PushNull);
    NEXT();
op_Pop:
    NEED(1);
    --sp;
    DROP(*sp);
    STEP(Pop);
    NEXT();
op_Dup: {
    NEED(1);
    VmValue top = sp[-1];
    PUSH(std::move(top));
    STEP(Dup);
}
    NEXT();

    // ---- Locals and globals ----
op_LoadLocal: {
    const std::uint32_t slot = ip->a;
    if (slot < nlocals) {
        PUSH(locals[slot]);
    } else {
        PUSH(VmValue());
    }
    STEP(LoadLocal);
}
    NEXT();
op_StoreLocal: {
    const std::uint32_t slot = ip->a;
    NEED(1);
    GROW_LOCALS(slot);
    locals[slot] = sp[-1];
    STEP(StoreLocal);
}
    NEXT();
op_LoadGlobal: {
    const std::uint32_t index = ip->a;
    NAME_CONSTANT(index);
    const GlobalSlot& g = globals_[GLOBAL_SLOT(pool[index])];
    if (!g.defined) FAIL("Undefined global variable " + quoted(pool[index].value.as_string()));
    PUSH(g.value);
    STEP(LoadGlobal);
}
    NEXT();
op_StoreGlobal: {
    const std::uint32_t index = ip->a;
    NAME_CONSTANT(index);
    NEED(1);
    GlobalSlot& g = globals_[GLOBAL_SLOT(pool[index])];
    if (!g.defined) FAIL("Cannot assign to undefined global variable " + quoted(pool[index].value.as_string()));
    g.value = sp[-1];
    g.function = nullptr;
    STEP(StoreGlobal);
}
    NEXT();
op_DefineGlobal: {
    const std::uint32_t index = ip->a;
    NAME_CONSTANT(index);
    NEED(1);
    GlobalSlot& g = globals_[GLOBAL_SLOT(pool[index])];
    g.value = std::move(*--sp);
    g.defined = true;
    g.function = nullptr;
    STEP(DefineGlobal);
}
    NEXT();

    // ---- Arithmetic ----
op_Add: {
    NEED(2);
    VmValue& a = sp[-2];
    const VmValue& b = sp[-1];
    NUMERIC_RESULT(wrap_add, +);
    if (a.is_string() && b.is_string()) {
        // A left operand that only the stack holds is the sum of the links
        // before it (`a + b + c`): it grows in place, so a chain copies its
        // first text once rather than once per link.
        const bool done = a.object()->ref_count() == 1 ? VmValue::append_to_sole(a, b.string_object())
                                                       : concat_into(a, b);
        if (!done) {
            failure = std::string(vm::kOutOfMemory);
            goto drop2_fail;
        }
        *--sp = VmValue();
        STEP(Add);
        NEXT();
    }
    failure = two_types("Cannot add types ", a, b);
    goto drop2_fail;
}
op_Sub: {
    NEED(2);
    VmValue& a = sp[-2];
    const VmValue& b = sp[-1];
    NUMERIC_RESULT(wrap_sub, -);
    failure = two_types("Cannot subtract ", a, b);
    goto drop2_fail;
}
op_Mul: {
    NEED(2);
    VmValue& a = sp[-2];
    const VmValue& b = sp[-1];
    NUMERIC_RESULT(wrap_mul, *);
    failure = two_types("Cannot multiply ", a, b);
    goto drop2_fail;
}
op_Div: {
    NEED(2);
    VmValue& a = sp[-2];
    const VmValue& b = sp[-1];
    if (a.is_int() && b.is_int() && b.as_int() == 0) {
        failure = "Division by zero";
        goto drop2_fail;
    }
    NUMERIC_RESULT(wrap_div, /);
    failure = two_types("Cannot divide ", a, b);
    goto drop2_fail;
}
op_Mod: {
    NEED(2);
    VmValue& a = sp[-2];
    const VmValue& b = sp[-1];
    if (a.is_int() && b.is_int()) {
        if (b.as_int() == 0) {
            failure = "Modulo by zero";
            goto drop2_fail;
        }
        a.overwrite_int(wrap_mod(a.as_int(), b.as_int()));
        --sp;
        STEP(Mod);
        NEXT();
    }
    failure = two_types("Cannot apply modulo to ", a, b);
    goto drop2_fail;
}
op_Negate: {
    NEED(1);
    VmValue& a = sp[-1];
    if (a.is_int()) {
        a.overwrite_int(wrap_sub(0, a.as_int()));
        STEP(Negate);
        NEXT();
    }
    if (a.is_float()) {
        a.overwrite_float(-a.as_float());
        STEP(Negate);
        NEXT();
    }
    failure = "Cannot negate type " + quoted(a.type_name());
    *--sp = VmValue();
    goto fail;
}
op_Not: {
    NEED(1);
    VmValue& a = sp[-1];
    if (a.is_bool()) {
        a.overwrite_bool(!a.as_bool());
        STEP(Not);
        NEXT();
    }
    failure = "Cannot invert type " + quoted(a.type_name());
    *--sp = VmValue();
    goto fail;
}

    // ---- Comparisons ----
op_Eq: {
    NEED(2);
    const bool r = values_equal(sp[-2], sp[-1]);
    SET_BOOL_RESULT(r);
    STEP(Eq);
}
    NEXT();
op_NotEq: {
    NEED(2);
    const bool r = !values_equal(sp[-2], sp[-1]);
    SET_BOOL_RESULT(r);
    STEP(NotEq);
}
    NEXT();
op_Less: {
    NEED(2);
    const bool r = less_than(sp[-2], sp[-1]);
    SET_BOOL_RESULT(r);
    STEP(Less);
}
    NEXT();
op_LessEq: {
    NEED(2);
    const bool r = less_equal(sp[-2], sp[-1]);
    SET_BOOL_RESULT(r);
    STEP(LessEq);
}
    NEXT();
op_Greater: {
    NEED(2);
    const bool r = less_than(sp[-1], sp[-2]);
    SET_BOOL_RESULT(r);
    STEP(Greater);
}
    NEXT();
op_GreaterEq: {
    NEED(2);
    const bool r = less_equal(sp[-1], sp[-2]);
    SET_BOOL_RESULT(r);
    STEP(GreaterEq);
}
    NEXT();

    // ---- Jumps ----
op_Jump:
    ip = code + ip->a;
    NEXT();
op_JumpIfFalse:
    CONDITIONAL_JUMP(false);
    NEXT();
op_JumpIfTrue:
    CONDITIONAL_JUMP(true);
    NEXT();

    // ---- Counting loops and walks ----
    // ForInit n, n from 1 to 3: the n arguments of a `range` call, checked as
    // the built-in checks them, become three values, the step, the first
    // value and the number of rounds (an unsigned count in the Int's bits)
    // on top. ForInit kForWalk: a list or a text to walk stays, under its end
    // (the list's length when the loop starts, the text's bytes) and the
    // position 0 on top; any other value fails the loop. ForInit
    // kForTextWalk, which only images of the first format hold: the text
    // becomes the byte offset 0 and the text on top (anything else the empty
    // text). The compiler keeps them in hidden locals, the top one first.
op_ForInit: {
    const std::uint32_t argc = ip->a;
    if (argc == bytecode::kForWalk) {
        NEED(1);
        std::size_t end = 0;
        if (sp[-1].is_string()) {
            end = sp[-1].string_object().size();
        } else if (sp[-1].is_array()) {
            end = sp[-1].as_array().items.size();
        } else {
            failure = runtime::msg::for_expects_iterable(sp[-1].type_name());
            --sp;
            DROP(*sp);
            goto fail;
        }
        PUSH(VmValue::make_int(static_cast<std::int64_t>(end)));
        PUSH(VmValue::make_int(0));
    } else if (argc == bytecode::kForTextWalk) {
        NEED(1);
        VmValue text = std::move(sp[-1]);
        if (!text.is_string()) text = VmValue::make_string({});
        ::new (sp - 1) VmValue(VmValue::make_int(0));
        PUSH(std::move(text));
    } else if (argc <= 2 && !BELOW(argc) && sp[-1].is_int() && sp[-static_cast<std::ptrdiff_t>(argc)].is_int()) {
        // range(n) and range(a, b) of Ints, the common loops, counted here.
        const std::int64_t start = argc == 2 ? sp[-2].as_int() : 0;
        const std::int64_t end = sp[-1].as_int();
        sp -= argc;  // Ints: nothing to release
        PUSH(VmValue::make_int(1));
        PUSH(VmValue::make_int(start));
        PUSH(VmValue::make_int(static_cast<std::int64_t>(runtime::unit_range_count(start, end))));
    } else {
        NEED(argc);
        auto bounds = runtime::collection_builtins::range_arguments(std::span<VmValue>(sp - argc, argc));
        for (std::uint32_t i = 0; i < argc; ++i) {
            --sp;
            DROP(*sp);
        }
        if (!bounds) FAIL(std::move(bounds).error());
        const runtime::IntRange range = *bounds;
        PUSH(VmValue::make_int(range.step));
        PUSH(VmValue::make_int(range.start));
        PUSH(VmValue::make_int(static_cast<std::int64_t>(range.count)));
    }
    STEP(ForInit);
}
    NEXT();
// ForNext s: one round of the loop whose hidden locals start at slot s. A
// range: s counts the rounds left, s + 1 holds the next value, s + 2 the
// step, and the variable s + 3 gets the value. A walk: s holds the position
// (an index, or the byte offset of the next character), s + 1 the end, s + 2
// the list or text, and the variable s + 3 gets the element or the
// character, ASCII ones shared. A text walk of the first format: s holds
// the text, s + 1 the offset, and the variable is s + 2. Pushes whether the
// round runs.
op_ForNext: {
    bool more;
    FOR_STEP(ip->a, more);
    STEP(ForNext);
    PUSH(VmValue::make_bool(more));
}
    NEXT();

    // ---- Calls ----
op_Call: {
    call_argc = ip->a;
    NEED(1);
    --sp;
    if (!sp->is_function()) {
        failure = "Cannot call non-function of type " + quoted(sp->type_name());
        *sp = VmValue();
        goto fail;
    }
    call_index = sp->as_function();
    STEP(Call);
    goto call;
}
call:
    // call_index and call_argc are set, ip is past the Call instruction.
    call_fn = function_of(call_index);
call_known: {
    // call_fn is the function of call_index, or null when there is none.
    const PreparedFunction* const fn = call_fn;
    if (fn == nullptr) [[unlikely]] {
        FAIL("Function value @" + std::to_string(call_index) + " does not name a Function constant");
    }
    if (call_argc != fn->arity) [[unlikely]] {
        FAIL("Function " + quoted(fn->name) + " expects " + std::to_string(fn->arity) + " arguments, but " +
             std::to_string(call_argc) + " were provided");
    }
    if (frames_.size() >= kMaxFrames) [[unlikely]] {
        FAIL("Call stack overflow (max depth " + std::to_string(kMaxFrames) + " frames)");
    }
    const std::uint32_t argc = call_argc;
    if (sp - stack < static_cast<std::ptrdiff_t>(argc)) [[unlikely]] goto underflow;
    VmValue* const args = sp - argc;
    frame->ip = static_cast<std::size_t>(ip - code);
    const std::size_t base = locals_top_;
    if (base + fn->frame_size > locals_capacity_) [[unlikely]] reserve_locals(base + fn->frame_size);
    // The arguments move into slots that hold Unit; the last three without
    // a loop, as most calls have no more.
    VmValue* const slots = locals_.get() + base;
    switch (argc) {
        default:
            for (std::uint32_t i = 3; i < argc; ++i) ::new (slots + i) VmValue(std::move(args[i]));
            [[fallthrough]];
        case 3: ::new (slots + 2) VmValue(std::move(args[2])); [[fallthrough]];
        case 2: ::new (slots + 1) VmValue(std::move(args[1])); [[fallthrough]];
        case 1: ::new (slots) VmValue(std::move(args[0])); [[fallthrough]];
        case 0: break;
    }
    sp = args;
    locals_top_ = base + argc;
}
enter_frame: {
    // The call_argc arguments of call_fn are the top of the locals, the
    // block has room for its frame_size slots, and sp is where the new
    // frame's values start.
    const PreparedFunction* const fn = call_fn;
    const std::size_t base = locals_top_ - call_argc;
    const std::uint32_t size = fn->frame_size;
    // The frame's other slots are above the old top, so they hold Unit, as
    // a slot not yet stored into reads.
    locals = locals_.get() + base;
    locals_top_ = base + size;
    nlocals = size;
    // The new frame's state is known here: no need to read it back.
    frame = &frames_.emplace_back(CallFrame{fn, 0, COUNT(), static_cast<std::uint32_t>(base), size});
    code = fn->code;
    ip = code;
}
    NEXT();
op_CallBuiltin: {
    const std::uint32_t index = ip->a;
    const std::uint32_t argc = ip->b;
    NAME_CONSTANT(index);
    PreparedConstant& c = pool[index];
    if (c.builtin_state == BuiltinState::Unresolved) resolve_builtin(c);
    NEED(argc);
    STEP(CallBuiltin);
    if (c.builtin_state != BuiltinState::Handler) {
        for (std::uint32_t i = 0; i < argc; ++i) *--sp = VmValue();
        if (c.builtin_state == BuiltinState::Unregistered) {
            FAIL("Built-in " + quoted(c.value.as_string()) + " is not available in this build");
        }
        PUSH(VmValue::make_int(0));
    } else {
        // The handler reads its arguments where they are, at the top of
        // the stack, and they are released after it returns.
        frame->ip = static_cast<std::size_t>(ip - code);
        SAVE_STATE();
        VmBuiltinResult result = call_builtin(c.builtin, *this, std::span<VmValue>(sp - argc, argc));
        for (std::uint32_t i = 0; i < argc; ++i) {
            --sp;
            DROP(*sp);
        }
        if (!result) FAIL(std::move(result).error());
        PUSH(std::move(result).value());
    }
}
    NEXT();
op_Return:
    NEED(1);
    SET_RETURNED(std::move(*--sp));
    goto return_value;
return_value: {
    const std::size_t base = frame->stack_base;
    // The frame's locals are the top of the block: release them in place,
    // each left Unit for the next call's frame (machine.h, locals_), two a
    // round (the odd one first).
    VmValue* slot = locals;
    VmValue* const end = locals + nlocals;
    if (nlocals & 1) {
        const bool held = slot->is_heap();
        slot->tag_ = VmTag::Unit;
        if (held) slot->u_.obj->release();
        ++slot;
    }
    for (; slot != end; slot += 2) {
        const bool first = slot[0].is_heap();
        const bool second = slot[1].is_heap();
        slot[0].tag_ = VmTag::Unit;
        slot[1].tag_ = VmTag::Unit;
        if (first) [[unlikely]] slot[0].u_.obj->release();
        if (second) [[unlikely]] slot[1].u_.obj->release();
    }
    locals_top_ = frame->locals_base;
    frames_.pop_back();
    if (!handlers_.empty()) {
        const std::size_t depth = frames_.size();
        std::erase_if(handlers_, [depth](const ExceptionHandler& h) { return h.frame_index >= depth; });
    }
    while (sp > stack + base) *--sp = VmValue();
    if (frames_.empty()) {
        SAVE_STATE();
        return returned;
    }
    LOAD_FRAME();
    // The caller's stack had room for the arguments or the function value
    // where the result now goes; `returned` is left Unit either way.
    if (sp == stack_end) [[unlikely]] {
        returned = VmValue();
        FAIL("Value stack overflow (max depth " + std::to_string(kMaxStackDepth) + " values)");
    }
    ::new (sp++) VmValue(std::move(returned));
}
    NEXT();

    // ---- Aggregates ----
op_MakeStruct: {
    const std::uint32_t index = ip->a;
    if (index >= pool_size) FAIL(bad_constant(index, pool_size));
    const PreparedConstant& c = pool[index];
    if (c.tag != Constant::Tag::StructDef) FAIL("Constant " + std::to_string(index) + " is not a StructDef");
    const std::size_t k = c.field_slots.size();
    NEED(k);
    VmValue made;
    if (c.fields_in_order) {
        made = VmValue::make_struct(c.struct_type, std::span<VmValue>(sp - k, k));
    } else {
        // A field declared twice keeps the value given last.
        std::vector<VmValue> values(c.struct_type->field_count());
        for (std::size_t i = 0; i < k; ++i) values[c.field_slots[i]] = std::move((sp - k)[i]);
        made = VmValue::make_struct(c.struct_type, values);
    }
    for (std::size_t i = 0; i < k; ++i) *--sp = VmValue();
    PUSH(std::move(made));
    STEP(MakeStruct);
}
    NEXT();
op_GetField: {
    const std::uint32_t index = ip->a;
    NAME_CONSTANT(index);
    NEED(1);
    if (sp[-1].is_struct()) {
        // The field replaces the struct where it is: copied before the
        // struct's reference goes.
        if (const VmValue* field = struct_field(pool[index], sp[-1].as_struct())) {
            sp[-1] = *field;
            STEP(GetField);
            NEXT();
        }
    }
    const std::string_view name = pool[index].value.as_string();
    VmValue object = std::move(*--sp);
    switch (object.tag()) {
        case VmTag::Struct:
            FAIL("Field " + quoted(name) + " not found on struct " + quoted(object.as_struct().name()));
        case VmTag::String:
            if (name != "len" && name != "length") FAIL("Cannot get field " + quoted(name) + " on String");
            PUSH(VmValue::make_int(static_cast<std::int64_t>(object.string_object().size())));
            break;
        case VmTag::Array:
            if (name != "len" && name != "length") FAIL("Cannot get field " + quoted(name) + " on Array");
            PUSH(VmValue::make_int(static_cast<std::int64_t>(object.as_array().items.size())));
            break;
        case VmTag::Map:
            if (name != "len" && name != "size") FAIL("Cannot get field " + quoted(name) + " on Map");
            PUSH(VmValue::make_int(static_cast<std::int64_t>(object.as_map().size())));
            break;
        case VmTag::Tuple: {
            const std::optional<std::uint64_t> member = parse_unsigned_decimal(name);
            if (!member) FAIL("Cannot access named member " + quoted(name) + " on Tuple");
            const VmTuple& t = object.as_tuple();
            if (*member >= t.size()) {
                FAIL("Tuple index " + std::to_string(*member) + " out of bounds (len " + std::to_string(t.size()) +
                     ")");
            }
            PUSH(t[*member]);
            break;
        }
        default:
            FAIL("Cannot get field " + quoted(name) + " on non-struct/non-tuple type " + quoted(object.type_name()));
    }
    STEP(GetField);
}
    NEXT();
op_SetField: {
    const std::uint32_t index = ip->a;
    NAME_CONSTANT(index);
    NEED(2);
    if (sp[-2].is_struct()) {
        // Stored where the struct is, whose reference goes last.
        if (VmValue* field = struct_field(pool[index], sp[-2].as_struct())) {
            *field = std::move(*--sp);
            --sp;
            DROP(*sp);
            STEP(SetField);
            NEXT();
        }
    }
    const std::string_view name = pool[index].value.as_string();
    VmValue value = std::move(*--sp);
    VmValue object = std::move(*--sp);
    if (!object.is_struct()) {
        FAIL("Cannot set field " + quoted(name) + " on non-struct type " + quoted(object.type_name()));
    }
    FAIL("Field " + quoted(name) + " not found on struct " + quoted(object.as_struct().name()));
}
op_MakeArray: {
    const std::uint32_t n = ip->a;
    NEED(n);
    VmValue made = array_of(sp - n, n);
    sp -= n;
    PUSH(std::move(made));
    STEP(MakeArray);
}
    NEXT();
op_MakeTuple: {
    const std::uint32_t n = ip->a;
    NEED(n);
    VmValue made = VmValue::make_tuple(std::span<VmValue>(sp - n, n));
    sp -= n;
    PUSH(std::move(made));
    STEP(MakeTuple);
}
    NEXT();
op_MakeMap: {
    const std::uint32_t n = ip->a;
    NEED(std::size_t{n} * 2);
    VmValue made = VmValue::make_map();
    VmMap& map = made.as_map();
    map.reserve(n);
    // A key given twice keeps one pair: the later value in the first place,
    // as assigning through an index would.
    for (VmValue* p = sp - std::size_t{n} * 2; p != sp; p += 2) map.set(std::move(p[0]), std::move(p[1]));
    sp -= std::size_t{n} * 2;
    PUSH(std::move(made));
    STEP(MakeMap);
}
    NEXT();
op_Index: {
    NEED(2);
    VmValue& container = sp[-2];
    const VmValue& key = sp[-1];
    if (container.is_array() && key.is_int()) {
        const VmValueList& items = container.as_array().items;
        const std::int64_t i = key.as_int();
        if (i >= 0 && static_cast<std::uint64_t>(i) < items.size()) {
            // The element replaces the container, whose reference goes last.
            VmObject* const held = container.u_.obj;
            ::new (&container) VmValue(items[static_cast<std::size_t>(i)]);
            held->release();
            --sp;
            STEP(Index);
            NEXT();
        }
        failure = out_of_bounds("Index ", i, items.size());
        goto drop2_fail;
    }
    if (container.is_tuple() && key.is_int()) {
        const VmTuple& t = container.as_tuple();
        const std::int64_t i = key.as_int();
        if (i >= 0 && static_cast<std::uint64_t>(i) < t.size()) {
            container = t[static_cast<std::size_t>(i)];
            --sp;
            STEP(Index);
            NEXT();
        }
        failure = out_of_bounds("Tuple index ", i, t.size());
        goto drop2_fail;
    }
    if (container.is_string() && key.is_int()) {
        const VmString& text = container.string_object();
        const std::optional<std::string_view> ch = text.char_at(key.as_int());
        if (!ch) {
            failure = out_of_bounds("String index ", key.as_int(), text.char_count());
            goto drop2_fail;
        }
        container = VmValue::make_string(*ch);
        --sp;
        STEP(Index);
        NEXT();
    }
    if (container.is_map()) {
        const VmValue* found = container.as_map().find(key);
        if (found == nullptr) {
            failure = "Key " + quoted(key.display()) + " not found in map";
            goto drop2_fail;
        }
        container = *found;
        --sp;
        DROP(*sp);
        STEP(Index);
        NEXT();
    }
    failure = "Cannot index into " + quoted(container.type_name()) + " with " + quoted(key.type_name());
    goto drop2_fail;
}
    // An element stored where the container is on the stack, whose
    // reference goes last; otherwise `slow` runs.
#define SET_INDEX_IN_PLACE(slow, loop)                                                                    \
    do {                                                                                                  \
        if (BELOW(3) || !sp[-3].is_array() || !sp[-2].is_int()) slow;                                     \
        VmValueList& items = sp[-3].as_array().items;                                                     \
        const std::int64_t i = sp[-2].as_int();                                                           \
        if (i < 0 || static_cast<std::uint64_t>(i) >= items.size()) slow;                                 \
        VmValue& element = items[static_cast<std::size_t>(i)];                                            \
        if (element.is_heap()) {                                                                          \
            element = std::move(sp[-1]);                                                                  \
        } else {                                                                                          \
            ::new (&element) VmValue(std::move(sp[-1]));                                                  \
        }                                                                                                 \
        sp -= 3; /* the value moved out, the key a number */                                              \
        DROP(*sp);                                                                                        \
        STEP(SetIndex);                                                                                   \
        END_STEP(loop);                                                                                   \
    } while (0)
op_SetIndexLoop:
    SET_INDEX_IN_PLACE(FALLBACK(), true);
op_SetIndex: {
    NEED(3);
    SET_INDEX_IN_PLACE(goto set_index_slow, false);
set_index_slow:
    VmValue value = std::move(*--sp);
    VmValue key = std::move(*--sp);
    VmValue container = std::move(*--sp);
    if (container.is_array() && key.is_int()) {
        VmValueList& items = container.as_array().items;
        const std::int64_t i = key.as_int();
        if (i < 0 || static_cast<std::uint64_t>(i) >= items.size()) FAIL(out_of_bounds("Index ", i, items.size()));
        items[static_cast<std::size_t>(i)] = std::move(value);
    } else if (container.is_map()) {
        container.as_map().set(std::move(key), std::move(value));
    } else {
        FAIL("Cannot index-assign into " + quoted(container.type_name()) + " with " + quoted(key.type_name()));
    }
    STEP(SetIndex);
}
    NEXT();

    // ---- Try and throw ----
op_SetupTry:
    handlers_.push_back(ExceptionHandler{frames_.size() - 1, ip->a, COUNT()});
    STEP(SetupTry);
    NEXT();
op_PopTry:
    if (!handlers_.empty()) handlers_.pop_back();
    STEP(PopTry);
    NEXT();
op_Throw: {
    NEED(1);
    VmValue thrown = std::move(*--sp);
    FAIL(thrown.is_string() ? std::string(thrown.as_string()) : thrown.display());
}

    // ---- Superinstructions (decoded_code.h): each either runs its whole
    // sequence, counting a cycle per instruction, or falls back to the first.
op_StoreLocalPop: {
    const std::uint32_t slot = ip->a;
    if (sp == stack || slot >= nlocals) FALLBACK();
    locals[slot] = std::move(*--sp);
    ++cycles;
    ip += instruction_length(Opcode::StoreLocal) + instruction_length(Opcode::Pop);
}
    NEXT();
op_LoadLocal2: {
    const std::uint32_t first = ip->a;
    const std::uint32_t second = ip->b;
    if (!ROOM(2) || first >= nlocals || second >= nlocals) FALLBACK();
    ::new (sp++) VmValue(locals[first]);
    ::new (sp++) VmValue(locals[second]);
    ++cycles;
    ip += 2 * instruction_length(Opcode::LoadLocal);
}
    NEXT();
    // The superinstructions with a number constant come in two forms
    // (decoded_code.h), written once as a macro taking `constant`: HELD_INT
    // for the Int held in the entry, POOL_NUMBER for a pool constant, each
    // applied to the operand that names the constant. GLOBAL_NUMBER, for
    // the Global forms, reads the global the operand names: the fast paths
    // take only a number, and an undefined global holds Unit, so the plain
    // LoadGlobal reports it.
#define HELD_INT(operand) std::int64_t{static_cast<std::int32_t>(operand)}
#define POOL_NUMBER(operand) pool[operand].value
#define GLOBAL_NUMBER(operand) globals_[GLOBAL_SLOT(pool[operand])].value
#define LOCAL_CONST_ARITH(constant)                                                                       \
    do {                                                                                                  \
        const std::uint32_t slot = ip->a;                                                                 \
        if (!ROOM(2) || slot >= nlocals || !fused_number(ip->c, locals[slot], constant(ip->b), sp)) {     \
            FALLBACK();                                                                                   \
        }                                                                                                 \
        ++sp;                                                                                             \
        cycles += 2;                                                                                      \
        ip += instruction_length(Opcode::LoadLocal) + instruction_length(Opcode::LoadConst) + 1;          \
    } while (0)
op_LocalConstArith:
    LOCAL_CONST_ARITH(HELD_INT);
    NEXT();
op_LocalConstArithPool:
    LOCAL_CONST_ARITH(POOL_NUMBER);
    NEXT();
op_LocalConstArithGlobal:
    LOCAL_CONST_ARITH(GLOBAL_NUMBER);
    NEXT();
#undef LOCAL_CONST_ARITH
#define CONST_ARITH(constant)                                                                             \
    do {                                                                                                  \
        if (!ROOM(1) || sp == stack || !fused_number(ip->c, sp[-1], constant(ip->b), sp - 1)) FALLBACK(); \
        ++cycles;                                                                                         \
        ip += instruction_length(Opcode::LoadConst) + 1;                                                  \
    } while (0)
op_ConstArith:
    CONST_ARITH(HELD_INT);
    NEXT();
op_ConstArithPool:
    CONST_ARITH(POOL_NUMBER);
    NEXT();
op_ConstArithGlobal:
    CONST_ARITH(GLOBAL_NUMBER);
    NEXT();
#undef CONST_ARITH
    // The steps below come in one handler reading the operator from the
    // entry and one per operator chosen when the code was decoded (Add, Sub,
    // Mul, Div: decoded_code.h), written once as a macro taking `opcode`.
#define ADD static_cast<std::uint32_t>(Opcode::Add)
#define SUB static_cast<std::uint32_t>(Opcode::Sub)
#define MUL static_cast<std::uint32_t>(Opcode::Mul)
#define DIV static_cast<std::uint32_t>(Opcode::Div)
#define LOCAL_LOCAL_ARITH(opcode)                                                                         \
    do {                                                                                                  \
        const std::uint32_t first = ip->a;                                                                \
        const std::uint32_t second = ip->b;                                                               \
        if (!ROOM(2) || first >= nlocals || second >= nlocals ||                                          \
            !fused_number((opcode), locals[first], locals[second], sp)) {                                 \
            FALLBACK();                                                                                   \
        }                                                                                                 \
        ++sp;                                                                                             \
        cycles += 2;                                                                                      \
        ip += 2 * instruction_length(Opcode::LoadLocal) + 1;                                              \
    } while (0)
op_LocalLocalArith:
    LOCAL_LOCAL_ARITH(ip->c);
    NEXT();
op_LocalLocalArithAdd:
    LOCAL_LOCAL_ARITH(ADD);
    NEXT();
op_LocalLocalArithSub:
    LOCAL_LOCAL_ARITH(SUB);
    NEXT();
op_LocalLocalArithMul:
    LOCAL_LOCAL_ARITH(MUL);
    NEXT();
op_LocalLocalArithDiv:
    LOCAL_LOCAL_ARITH(DIV);
    NEXT();
#undef LOCAL_LOCAL_ARITH
    // The result goes straight into a local that holds no reference (it may
    // be either operand: s = s + i).
#define LOCAL_LOCAL_ARITH_STORE(loop, opcode_)                                                            \
    do {                                                                                                  \
        const std::uint32_t first = ip->a;                                                                \
        const std::uint32_t second = ip->b;                                                               \
        const std::uint32_t target = ip->c & 0xFFFF;                                                      \
        const std::uint32_t opcode = (opcode_);                                                           \
        if (!ROOM(2) || first >= nlocals || second >= nlocals || target >= nlocals ||                     \
            locals[target].is_heap() || !fused_number(opcode, locals[first], locals[second], &locals[target])) { \
            FALLBACK();                                                                                   \
        }                                                                                                 \
        cycles += 4;                                                                                      \
        constexpr std::size_t kBytes = 2 * instruction_length(Opcode::LoadLocal) + 1 +                    \
                                       instruction_length(Opcode::StoreLocal) + instruction_length(Opcode::Pop); \
        if (!(loop)) {                                                                                    \
            ip += kBytes;                                                                                 \
            break;                                                                                        \
        }                                                                                                 \
        ROUNDS_OF_ONE_STEP(kBytes, !locals[target].is_heap() &&                                           \
                                       fused_number(opcode, locals[first], locals[second], &locals[target])); \
    } while (0);                                                                                          \
    END_STEP(loop)
op_LocalLocalArithStore:
    LOCAL_LOCAL_ARITH_STORE(false, ip->c >> 16);
op_LocalLocalArithStoreLoop:
    LOCAL_LOCAL_ARITH_STORE(true, ip->c >> 16);
op_LocalLocalArithStoreAdd:
    LOCAL_LOCAL_ARITH_STORE(false, ADD);
op_LocalLocalArithStoreSub:
    LOCAL_LOCAL_ARITH_STORE(false, SUB);
op_LocalLocalArithStoreMul:
    LOCAL_LOCAL_ARITH_STORE(false, MUL);
op_LocalLocalArithStoreDiv:
    LOCAL_LOCAL_ARITH_STORE(false, DIV);
#undef LOCAL_LOCAL_ARITH_STORE
op_LocalArith: {
    const std::uint32_t slot = ip->a;
    if (!ROOM(1) || sp == stack || slot >= nlocals || !fused_number(ip->c, sp[-1], locals[slot], sp - 1)) FALLBACK();
    ++cycles;
    ip += instruction_length(Opcode::LoadLocal) + 1;
}
    NEXT();
    // The result goes straight into a local that holds no reference; the
    // value it came from was a number.
#define LOCAL_ARITH_STORE(opcode)                                                                         \
    do {                                                                                                  \
        const std::uint32_t slot = ip->a;                                                                 \
        const std::uint32_t target = ip->b;                                                               \
        if (!ROOM(1) || sp == stack || slot >= nlocals || target >= nlocals || locals[target].is_heap() || \
            !fused_number((opcode), sp[-1], locals[slot], &locals[target])) {                             \
            FALLBACK();                                                                                   \
        }                                                                                                 \
        --sp;                                                                                             \
        cycles += 3;                                                                                      \
        ip += instruction_length(Opcode::LoadLocal) + 1 + instruction_length(Opcode::StoreLocal) +        \
              instruction_length(Opcode::Pop);                                                            \
    } while (0)
op_LocalArithStore:
    LOCAL_ARITH_STORE(ip->c);
    NEXT();
op_LocalArithStoreAdd:
    LOCAL_ARITH_STORE(ADD);
    NEXT();
op_LocalArithStoreSub:
    LOCAL_ARITH_STORE(SUB);
    NEXT();
op_LocalArithStoreMul:
    LOCAL_ARITH_STORE(MUL);
    NEXT();
op_LocalArithStoreDiv:
    LOCAL_ARITH_STORE(DIV);
    NEXT();
#undef LOCAL_ARITH_STORE
#undef ADD
#undef SUB
#undef MUL
#undef DIV
    // LoadLocal a; LoadLocal (c & 0xFFFF); LoadConst b; operator c >> 16:
    // the first slot, and the number the last three give written to sp[1],
    // when all three pushes fit and the operator applies; otherwise the
    // plain instructions run.
#define LOCAL_LOCAL_CONST(first, constant)                                                                \
    const std::uint32_t first = ip->a;                                                                    \
    do {                                                                                                  \
        const std::uint32_t second = ip->c & 0xFFFF;                                                      \
        if (!ROOM(3) || first >= nlocals || second >= nlocals ||                                          \
            !fused_number(ip->c >> 16, locals[second], constant(ip->b), sp + 1)) {                        \
            FALLBACK();                                                                                   \
        }                                                                                                 \
    } while (0)
#define LOCAL_LOCAL_CONST_ARITH(constant)                                                                 \
    do {                                                                                                  \
        LOCAL_LOCAL_CONST(first, constant);                                                               \
        ::new (sp) VmValue(locals[first]);                                                                \
        sp += 2;                                                                                          \
        cycles += 3;                                                                                      \
        ip += 2 * instruction_length(Opcode::LoadLocal) + instruction_length(Opcode::LoadConst) + 1;      \
    } while (0)
op_LocalLocalConstArith:
    LOCAL_LOCAL_CONST_ARITH(HELD_INT);
    NEXT();
op_LocalLocalConstArithPool:
    LOCAL_LOCAL_CONST_ARITH(POOL_NUMBER);
    NEXT();
#undef LOCAL_LOCAL_CONST_ARITH
    // The end of an add, store and pop whose text grew in place: the tail
    // and the left operand (now Unit) leave the stack.
#define APPENDED_IN_PLACE(store)                                                                          \
    do {                                                                                                  \
        --sp;                                                                                             \
        DROP(*sp);                                                                                        \
        --sp;                                                                                             \
        cycles += 2;                                                                                      \
        ip += 1 + instruction_length(Opcode::store) + instruction_length(Opcode::Pop);                    \
    } while (0)
#define ARITH_STORE_POP(loop)                                                                             \
    do {                                                                                                  \
        const std::uint32_t slot = ip->a;                                                                 \
        if (BELOW(2) || slot >= nlocals) FALLBACK();                                                      \
        VmValue& target = locals[slot];                                                                   \
        /* The result goes straight into a local that holds no reference. */                             \
        if (!target.is_heap() && fused_number(ip->b, sp[-2], sp[-1], &target)) {                          \
            sp -= 2; /* two numbers */                                                                    \
            cycles += 2;                                                                                  \
            ip += 1 + instruction_length(Opcode::StoreLocal) + instruction_length(Opcode::Pop);           \
            END_STEP(loop);                                                                               \
        }                                                                                                 \
        /* `s = s + t` where only the local and the left operand hold the                                 \
           String: it grows in place instead of being copied. */                                          \
        if (ip->b == static_cast<std::uint32_t>(Opcode::Add) && sp[-2].is_string() && sp[-1].is_string() && \
            target.object() == sp[-2].object() && sp[-2].object()->ref_count() == 2 &&                    \
            VmValue::append_in_place(target, sp[-2], sp[-1].string_object())) {                           \
            APPENDED_IN_PLACE(StoreLocal);                                                                \
            END_STEP(loop);                                                                               \
        }                                                                                                 \
        FALLBACK();                                                                                       \
    } while (0)
op_ArithStorePop:
    ARITH_STORE_POP(false);
op_ArithStorePopLoop:
    ARITH_STORE_POP(true);
#undef ARITH_STORE_POP
op_AddStoreGlobalPop: {
    // `g = g + t` where only the global and the left operand hold the
    // String, as for a local above. A global is this machine's own: a thread
    // runs on a machine of its own and is given no values of another.
    if (BELOW(2) || !sp[-2].is_string() || !sp[-1].is_string()) FALLBACK();
    GlobalSlot& g = globals_[GLOBAL_SLOT(pool[ip->a])];
    if (!g.defined || g.value.object() != sp[-2].object() || sp[-2].object()->ref_count() != 2 ||
        !VmValue::append_in_place(g.value, sp[-2], sp[-1].string_object())) {
        FALLBACK();
    }
    APPENDED_IN_PLACE(StoreGlobal);
    NEXT();
}
#undef APPENDED_IN_PLACE
    // The result goes straight into a local that holds no reference.
#define LOCAL_CONST_ARITH_STORE(constant, loop)                                                           \
    do {                                                                                                  \
        const std::uint32_t slot = ip->a;                                                                 \
        const std::uint32_t target = ip->c & 0xFFFF;                                                      \
        const std::uint32_t opcode = ip->c >> 16;                                                         \
        const std::uint32_t k = ip->b;                                                                    \
        if (!ROOM(2) || slot >= nlocals || target >= nlocals || locals[target].is_heap() ||               \
            !fused_number(opcode, locals[slot], constant(k), &locals[target])) {                          \
            FALLBACK();                                                                                   \
        }                                                                                                 \
        cycles += 4;                                                                                      \
        constexpr std::size_t kBytes = instruction_length(Opcode::LoadLocal) + instruction_length(Opcode::LoadConst) + \
                                       1 + instruction_length(Opcode::StoreLocal) + instruction_length(Opcode::Pop); \
        if (!(loop)) {                                                                                    \
            ip += kBytes;                                                                                 \
            break;                                                                                        \
        }                                                                                                 \
        ROUNDS_OF_ONE_STEP(kBytes, !locals[target].is_heap() &&                                           \
                                       fused_number(opcode, locals[slot], constant(k), &locals[target])); \
    } while (0);                                                                                          \
    END_STEP(loop)
op_LocalConstArithStore:
    LOCAL_CONST_ARITH_STORE(HELD_INT, false);
op_LocalConstArithStorePool:
    LOCAL_CONST_ARITH_STORE(POOL_NUMBER, false);
op_LocalConstArithStoreLoop:
    LOCAL_CONST_ARITH_STORE(HELD_INT, true);
op_LocalConstArithStorePoolLoop:
    LOCAL_CONST_ARITH_STORE(POOL_NUMBER, true);
#undef LOCAL_CONST_ARITH_STORE
    // The end of a superinstruction that has run `count` instructions of
    // `bytes` bytes leaving a number on top, then has LoadConst k (b) and
    // operator `op`. When that operator does not apply, the run goes on at
    // the constant's entry, which falls back on its own.
#define THEN_CONST_ARITH(constant, op, bytes, count)                                                      \
    do {                                                                                                  \
        if (!fused_number(op, sp[-1], constant(ip->b), sp - 1)) {                                         \
            cycles += (count) - 1;                                                                        \
            ip += (bytes);                                                                                \
            NEXT();                                                                                       \
        }                                                                                                 \
        cycles += (count) + 1;                                                                            \
        ip += (bytes) + instruction_length(Opcode::LoadConst) + 1;                                        \
    } while (0)
#define ARITH_CONST_ARITH(constant)                                                                       \
    do {                                                                                                  \
        if (BELOW(2) || !fused_number(ip->base, sp[-2], sp[-1], sp - 2)) FALLBACK();                   \
        --sp; /* a number */                                                                              \
        THEN_CONST_ARITH(constant, ip->c, 1, 1);                                                          \
    } while (0)
op_ArithConstArith:
    ARITH_CONST_ARITH(HELD_INT);
    NEXT();
op_ArithConstArithPool:
    ARITH_CONST_ARITH(POOL_NUMBER);
    NEXT();
op_ArithConstArithGlobal:
    ARITH_CONST_ARITH(GLOBAL_NUMBER);
    NEXT();
#undef ARITH_CONST_ARITH
#define LOCAL_ARITH_CONST_ARITH(constant)                                                                 \
    do {                                                                                                  \
        const std::uint32_t slot = ip->a;                                                                 \
        if (!ROOM(1) || sp == stack || slot >= nlocals ||                                                 \
            !fused_number(ip->c & 0xFFFF, sp[-1], locals[slot], sp - 1)) {                                \
            FALLBACK();                                                                                   \
        }                                                                                                 \
        THEN_CONST_ARITH(constant, ip->c >> 16, instruction_length(Opcode::LoadLocal) + 1, 2);            \
    } while (0)
op_LocalArithConstArith:
    LOCAL_ARITH_CONST_ARITH(HELD_INT);
    NEXT();
op_LocalArithConstArithPool:
    LOCAL_ARITH_CONST_ARITH(POOL_NUMBER);
    NEXT();
op_LocalArithConstArithGlobal:
    LOCAL_ARITH_CONST_ARITH(GLOBAL_NUMBER);
    NEXT();
#undef LOCAL_ARITH_CONST_ARITH
#define LOCAL_LOCAL_ARITH_CONST_ARITH(constant)                                                           \
    do {                                                                                                  \
        const std::uint32_t first = ip->a;                                                                \
        const std::uint32_t second = ip->c & 0xFFFF;                                                      \
        if (!ROOM(2) || first >= nlocals || second >= nlocals ||                                          \
            !fused_number((ip->c >> 16) & 0xFF, locals[first], locals[second], sp)) {                     \
            FALLBACK();                                                                                   \
        }                                                                                                 \
        ++sp;                                                                                             \
        THEN_CONST_ARITH(constant, ip->c >> 24, 2 * instruction_length(Opcode::LoadLocal) + 1, 3);        \
    } while (0)
op_LocalLocalArithConstArith:
    LOCAL_LOCAL_ARITH_CONST_ARITH(HELD_INT);
    NEXT();
op_LocalLocalArithConstArithPool:
    LOCAL_LOCAL_ARITH_CONST_ARITH(POOL_NUMBER);
    NEXT();
op_LocalLocalArithConstArithGlobal:
    LOCAL_LOCAL_ARITH_CONST_ARITH(GLOBAL_NUMBER);
    NEXT();
#undef LOCAL_LOCAL_ARITH_CONST_ARITH
#undef THEN_CONST_ARITH
    // A number constant no other superinstruction takes.
op_LoadNumber:
    if (!ROOM(1)) FALLBACK();
    ::new (sp++) VmValue(VmValue::make_int(HELD_INT(ip->b)));
    STEP(LoadConst);
    NEXT();
op_LoadNumberPool:
    if (!ROOM(1)) FALLBACK();
    ::new (sp++) VmValue(pool[ip->b].value);
    STEP(LoadConst);
    NEXT();
    // A local and a number constant pushed, when no operator follows them.
#define LOCAL_CONST(constant)                                                                             \
    do {                                                                                                  \
        if (!ROOM(2) || ip->a >= nlocals) FALLBACK();                                                     \
        ::new (sp++) VmValue(locals[ip->a]);                                                              \
        ::new (sp++) VmValue(constant(ip->b));                                                            \
        ++cycles;                                                                                         \
        ip += instruction_length(Opcode::LoadLocal) + instruction_length(Opcode::LoadConst);              \
    } while (0)
#define HELD_INT_VALUE(operand) VmValue::make_int(HELD_INT(operand))
op_LocalConst:
    LOCAL_CONST(HELD_INT_VALUE);
    NEXT();
op_LocalConstPool:
    LOCAL_CONST(POOL_NUMBER);
    NEXT();
#undef HELD_INT_VALUE
#undef LOCAL_CONST
op_CompareJump: {
    bool r;
    if (BELOW(2)) FALLBACK();
    if (fused_compare(ip->b, sp[-2], sp[-1], r)) {
        sp -= 2;  // two numbers
    } else if (sp[-2].is_string() && sp[-1].is_string() &&
               (ip->b == comparison_mask(Opcode::Eq) || ip->b == comparison_mask(Opcode::NotEq))) {
        // Two texts tested by == or != (or a JumpIfTrue's opposite): a
        // character against a constant in a text walk. Unequal texts take
        // the outcome "below", which those masks give as they give "above".
        r = (ip->b >> (values_equal(sp[-2], sp[-1]) ? 1 : 0)) & 1u;
        --sp;
        DROP(*sp);
        --sp;
        DROP(*sp);
    } else {
        FALLBACK();
    }
    ++cycles;
    if (r) {
        ip += 1 + instruction_length(Opcode::JumpIfFalse);
    } else {
        ip = code + ip->c;
    }
}
    NEXT();
    // A jump to a fused loop test: the test's cycle is counted here, as
    // NEXT() would.
op_JumpToLocalConstCompare:
    ip = code + ip->a;
    ++cycles;
    goto op_LocalConstCompareJump;
op_JumpToLocalConstComparePool:
    ip = code + ip->a;
    ++cycles;
    goto op_LocalConstCompareJumpPool;
op_JumpToLocalConstCompareGlobal:
    ip = code + ip->a;
    ++cycles;
    goto op_LocalConstCompareJumpGlobal;
rounds_end:
    NEXT();
loop_tail: {
    // The jump back and the range test (Jump, ForNext, JumpIfFalse) run here
    // while the range keeps the fast path of op_ForNextJump; otherwise the
    // jump is counted and that handler runs the test. The test's push fits:
    // every step that comes here checked room for a push of its own or
    // popped values.
    const Insn* const head = code + ip->a;
    const std::uint32_t s = head->a;
    if (s + 3 < nlocals) [[likely]] {
        VmValue* const st = locals + s;
        if (int_tags(st[0], st[1], st[2]) && !st[3].is_heap()) [[likely]] {
            const std::int64_t left = st[0].as_int();
            cycles += 3;
            if (left == 0) {
                ip = code + head->c;
                NEXT();
            }
            RANGE_ADVANCE(st, left);
            ip = head + instruction_length(Opcode::ForNext) + instruction_length(Opcode::JumpIfFalse);
            NEXT();
        }
    }
    cycles += 2;  // the jump's, as NEXT() would count it, and the test's
    ip = head;
    goto op_ForNextJump;
}
op_JumpToForNext:
    ip = code + ip->a;
    ++cycles;
    goto op_ForNextJump;
op_ForNextJump: {
    if (!ROOM(1)) FALLBACK();
    bool more;
    FOR_STEP(ip->a, more);
    ++cycles;
    if (more) {
        ip += instruction_length(Opcode::ForNext) + instruction_length(Opcode::JumpIfFalse);
    } else {
        ip = code + ip->c;
    }
}
    NEXT();
op_JumpToLocalLocalCompare:
    ip = code + ip->a;
    ++cycles;
    goto op_LocalLocalCompareJump;
    // The end of a test fused with the JumpIfFalse after it, `test` bytes
    // on: on to the code after the jump when `r`, else to the jump's target,
    // the JumpIfFalse entry's own operand.
#define JUMP_UNLESS(r, test) ip = (r) ? ip + (test) + instruction_length(Opcode::JumpIfFalse) : code + ip[test].a
    // The jump target is the JumpIfFalse entry's own operand.
#define LOCAL_CONST_COMPARE_JUMP(constant)                                                                \
    do {                                                                                                  \
        constexpr std::size_t kTest =                                                                     \
            instruction_length(Opcode::LoadLocal) + instruction_length(Opcode::LoadConst) + 1;            \
        const std::uint32_t slot = ip->a;                                                                 \
        bool r;                                                                                           \
        if (!ROOM(2) || slot >= nlocals || !fused_compare(ip->c, locals[slot], constant(ip->b), r)) {     \
            FALLBACK();                                                                                   \
        }                                                                                                 \
        cycles += 3;                                                                                      \
        JUMP_UNLESS(r, kTest);                                                                            \
    } while (0)
op_LocalConstCompareJump:
    LOCAL_CONST_COMPARE_JUMP(HELD_INT);
    NEXT();
op_LocalConstCompareJumpPool:
    LOCAL_CONST_COMPARE_JUMP(POOL_NUMBER);
    NEXT();
op_LocalConstCompareJumpGlobal:
    LOCAL_CONST_COMPARE_JUMP(GLOBAL_NUMBER);
    NEXT();
#undef LOCAL_CONST_COMPARE_JUMP
    // The value on the stack tested against a number constant, taken off
    // the stack as the comparison would (it is a number).
#define CONST_COMPARE_JUMP(constant)                                                                      \
    do {                                                                                                  \
        constexpr std::size_t kTest = instruction_length(Opcode::LoadConst) + 1;                          \
        bool r;                                                                                           \
        if (!ROOM(1) || sp == stack || !fused_compare(ip->c, sp[-1], constant(ip->b), r)) FALLBACK();     \
        --sp;                                                                                             \
        cycles += 2;                                                                                      \
        JUMP_UNLESS(r, kTest);                                                                            \
    } while (0)
op_ConstCompareJump:
    CONST_COMPARE_JUMP(HELD_INT);
    NEXT();
op_ConstCompareJumpPool:
    CONST_COMPARE_JUMP(POOL_NUMBER);
    NEXT();
op_ConstCompareJumpGlobal:
    CONST_COMPARE_JUMP(GLOBAL_NUMBER);
    NEXT();
#undef CONST_COMPARE_JUMP
    // Two locals combined and tested against a number constant, the sum
    // kept in a register (if x2 + y2 > 4.0); the target is the JumpIfFalse
    // entry's own operand.
#define LOCAL_LOCAL_ARITH_CONST_COMPARE_JUMP(opcode, constant)                                            \
    do {                                                                                                  \
        constexpr std::size_t kTest = 2 * instruction_length(Opcode::LoadLocal) + 1 +                     \
                                      instruction_length(Opcode::LoadConst) + 1;                          \
        const std::uint32_t first = ip->a;                                                                \
        const std::uint32_t second = ip->b & 0xFFFF;                                                      \
        bool r;                                                                                           \
        if (!ROOM(2) || first >= nlocals || second >= nlocals ||                                          \
            !fused_sum_compare((opcode), ip->b >> 24, locals[first], locals[second], constant(ip->c), r)) { \
            FALLBACK();                                                                                   \
        }                                                                                                 \
        cycles += 5;                                                                                      \
        JUMP_UNLESS(r, kTest);                                                                            \
    } while (0)
op_LocalLocalArithConstCompareJump:
    LOCAL_LOCAL_ARITH_CONST_COMPARE_JUMP((ip->b >> 16) & 0xFF, HELD_INT);
    NEXT();
op_LocalLocalArithConstCompareJumpPool:
    LOCAL_LOCAL_ARITH_CONST_COMPARE_JUMP((ip->b >> 16) & 0xFF, POOL_NUMBER);
    NEXT();
    // The handlers with the operator chosen when the code was decoded.
#define WITH_OPERATOR(name)                                                                               \
    op_LocalLocalArith##name##ConstCompareJump:                                                           \
    LOCAL_LOCAL_ARITH_CONST_COMPARE_JUMP(static_cast<std::uint32_t>(Opcode::name), HELD_INT);             \
    NEXT();                                                                                               \
    op_LocalLocalArith##name##ConstCompareJumpPool:                                                       \
    LOCAL_LOCAL_ARITH_CONST_COMPARE_JUMP(static_cast<std::uint32_t>(Opcode::name), POOL_NUMBER);          \
    NEXT();
    WITH_OPERATOR(Add)
    WITH_OPERATOR(Sub)
    WITH_OPERATOR(Mul)
    WITH_OPERATOR(Div)
#undef WITH_OPERATOR
#undef LOCAL_LOCAL_ARITH_CONST_COMPARE_JUMP
#undef JUMP_UNLESS
op_LocalLocalCompareJump: {
    const std::uint32_t first = ip->a;
    const std::uint32_t second = ip->b & 0xFFFF;
    bool r;
    if (!ROOM(2) || first >= nlocals || second >= nlocals ||
        !fused_compare(ip->b >> 16, locals[first], locals[second], r)) {
        FALLBACK();
    }
    cycles += 3;
    if (r) {
        ip += 2 * instruction_length(Opcode::LoadLocal) + 1 + instruction_length(Opcode::JumpIfFalse);
    } else {
        ip = code + ip->c;
    }
}
    NEXT();
op_LocalIndex: {
    const std::uint32_t slot = ip->a;
    if (!ROOM(1) || sp == stack || slot >= nlocals || !sp[-1].is_array() || !locals[slot].is_int()) FALLBACK();
    const VmValueList& items = sp[-1].as_array().items;
    const std::int64_t i = locals[slot].as_int();
    if (i < 0 || static_cast<std::uint64_t>(i) >= items.size()) FALLBACK();
    sp[-1] = items[static_cast<std::size_t>(i)];
    ++cycles;
    ip += instruction_length(Opcode::LoadLocal) + instruction_length(Opcode::Index);
}
    NEXT();
    // An element of a container held in a local, read where the container
    // is: the element, or null to run the plain instructions.
#define LOCAL_ELEMENT(container, key, element)                                              \
    do {                                                                                    \
        element = nullptr;                                                                  \
        if ((container).is_array() && (key).is_int()) {                                     \
            const VmValueList& items = (container).as_array().items;                        \
            const std::int64_t i = (key).as_int();                                          \
            if (i >= 0 && static_cast<std::uint64_t>(i) < items.size()) {                   \
                element = &items[static_cast<std::size_t>(i)];                              \
            }                                                                               \
        } else if ((container).is_map()) {                                                  \
            element = (container).as_map().find(key);                                       \
        }                                                                                   \
    } while (0)
op_LocalLocalIndex: {
    const std::uint32_t first = ip->a;
    const std::uint32_t second = ip->b;
    if (!ROOM(2) || first >= nlocals || second >= nlocals) FALLBACK();
    const VmValue* element;
    LOCAL_ELEMENT(locals[first], locals[second], element);
    if (element == nullptr) FALLBACK();
    ::new (sp++) VmValue(*element);
    cycles += 2;
    ip += 2 * instruction_length(Opcode::LoadLocal) + instruction_length(Opcode::Index);
}
    NEXT();
op_LocalLocalIndexArith: {
    const std::uint32_t first = ip->a;
    const std::uint32_t second = ip->b;
    if (!ROOM(2) || sp == stack || first >= nlocals || second >= nlocals) FALLBACK();
    const VmValue* element;
    LOCAL_ELEMENT(locals[first], locals[second], element);
    // The element combined with the value below it, which it replaces.
    if (element == nullptr || !fused_number(ip->c, sp[-1], *element, sp - 1)) FALLBACK();
    cycles += 3;
    ip += 2 * instruction_length(Opcode::LoadLocal) + instruction_length(Opcode::Index) + 1;
}
    NEXT();
op_LocalLocalLocalIndexArith: {
    const std::uint32_t first = ip->a;
    const std::uint32_t container = ip->b & 0xFFFF;
    const std::uint32_t key = ip->b >> 16;
    if (!ROOM(3) || first >= nlocals || container >= nlocals || key >= nlocals) FALLBACK();
    const VmValue* element;
    LOCAL_ELEMENT(locals[container], locals[key], element);
    if (element == nullptr || !fused_number(ip->c, locals[first], *element, sp)) FALLBACK();
    ++sp;
    cycles += 4;
    ip += 3 * instruction_length(Opcode::LoadLocal) + instruction_length(Opcode::Index) + 1;
}
    NEXT();
#define LOCAL_LOCAL_CONST_ARITH_INDEX(constant)                                                           \
    do {                                                                                                  \
        LOCAL_LOCAL_CONST(first, constant);                                                               \
        const VmValue* element;                                                                           \
        LOCAL_ELEMENT(locals[first], sp[1], element); /* the key */                                       \
        if (element == nullptr) FALLBACK();                                                               \
        ::new (sp++) VmValue(*element);                                                                   \
        cycles += 4;                                                                                      \
        ip += 2 * instruction_length(Opcode::LoadLocal) + instruction_length(Opcode::LoadConst) + 1 +     \
              instruction_length(Opcode::Index);                                                          \
    } while (0)
op_LocalLocalConstArithIndex:
    LOCAL_LOCAL_CONST_ARITH_INDEX(HELD_INT);
    NEXT();
op_LocalLocalConstArithIndexPool:
    LOCAL_LOCAL_CONST_ARITH_INDEX(POOL_NUMBER);
    NEXT();
#undef LOCAL_LOCAL_CONST_ARITH_INDEX
    // A local, then a number from three locals (decoded_code.h): the local
    // and the number pushed, or for an index the element read where the
    // container is.
    static constexpr std::size_t kAffineBytes = 4 * instruction_length(Opcode::LoadLocal) + 2;
    // When the fast path does not apply (texts joined, a key out of range),
    // the first two loads run as kOpLoadLocal2 would, which the sequence
    // would otherwise start with, and the rest runs from the third.
#define AFFINE_FALLBACK()                                                                                 \
    do {                                                                                                  \
        const std::uint32_t second = ip->b & 0xFFFF;                                                      \
        if (!ROOM(2) || ip->a >= nlocals || second >= nlocals) FALLBACK();                                \
        ::new (sp++) VmValue(locals[ip->a]);                                                              \
        ::new (sp++) VmValue(locals[second]);                                                             \
        ++cycles;                                                                                         \
        ip += 2 * instruction_length(Opcode::LoadLocal);                                                  \
        NEXT();                                                                                           \
    } while (0)
op_LocalAffine: {
    const std::uint32_t slot = ip->a;
    if (!ROOM(3) || slot >= nlocals || !fused_affine(*ip, locals, nlocals, sp + 1)) AFFINE_FALLBACK();
    ::new (sp) VmValue(locals[slot]);
    sp += 2;
    cycles += 5;
    ip += kAffineBytes;
}
    NEXT();
    // A number from three locals stored into a local that holds no
    // reference (x = x2 - y2 + cx), the partial result kept in a register.
#define LOCAL_AFFINE_STORE(first_op, second_op)                                                           \
    do {                                                                                                  \
        const std::uint32_t first = ip->a;                                                                \
        const std::uint32_t second = ip->b & 0xFFFF;                                                      \
        const std::uint32_t third = ip->b >> 16;                                                          \
        const std::uint32_t target = ip->c & 0xFFFF;                                                      \
        if (!ROOM(2) || first >= nlocals || second >= nlocals || third >= nlocals || target >= nlocals || \
            locals[target].is_heap() ||                                                                   \
            !fused_two_ops((first_op), (second_op), locals[first], locals[second], locals[third], &locals[target])) { \
            FALLBACK();                                                                                   \
        }                                                                                                 \
        cycles += 6;                                                                                      \
        ip += 3 * instruction_length(Opcode::LoadLocal) + 2 + instruction_length(Opcode::StoreLocal) +    \
              instruction_length(Opcode::Pop);                                                            \
    } while (0)
op_LocalAffineStore:
    LOCAL_AFFINE_STORE((ip->c >> 16) & 0xFF, ip->c >> 24);
    NEXT();
    // The handlers with both operators chosen when the code was decoded.
#define WITH_OPERATORS(first, second)                                                                     \
    op_LocalAffineStore##first##second:                                                                   \
    LOCAL_AFFINE_STORE(static_cast<std::uint32_t>(Opcode::first), static_cast<std::uint32_t>(Opcode::second)); \
    NEXT();
#define WITH_FIRST_OPERATOR(first)                                                                        \
    WITH_OPERATORS(first, Add)                                                                            \
    WITH_OPERATORS(first, Sub)                                                                            \
    WITH_OPERATORS(first, Mul)                                                                            \
    WITH_OPERATORS(first, Div)
    WITH_FIRST_OPERATOR(Add)
    WITH_FIRST_OPERATOR(Sub)
    WITH_FIRST_OPERATOR(Mul)
    WITH_FIRST_OPERATOR(Div)
#undef WITH_FIRST_OPERATOR
#undef WITH_OPERATORS
#undef LOCAL_AFFINE_STORE
op_LocalAffineIndex: {
    const std::uint32_t slot = ip->a;
    if (!ROOM(3) || slot >= nlocals || !fused_affine(*ip, locals, nlocals, sp)) AFFINE_FALLBACK();
    const VmValue* element;
    LOCAL_ELEMENT(locals[slot], *sp, element);
    if (element == nullptr) AFFINE_FALLBACK();  // the key written to *sp is a number: nothing to release
    ::new (sp++) VmValue(*element);
    cycles += 6;
    ip += kAffineBytes + instruction_length(Opcode::Index);
}
    NEXT();
op_LocalAffineIndexArith: {
    const std::uint32_t slot = ip->a;
    if (!ROOM(3) || sp == stack || slot >= nlocals || !fused_affine(*ip, locals, nlocals, sp)) AFFINE_FALLBACK();
    const VmValue* element;
    LOCAL_ELEMENT(locals[slot], *sp, element);
    constexpr std::size_t kIndexed = kAffineBytes + instruction_length(Opcode::Index);
    if (element == nullptr || !fused_number(ip[kIndexed].base, sp[-1], *element, sp - 1)) AFFINE_FALLBACK();
    cycles += 7;
    ip += kIndexed + 1;
}
    NEXT();
#undef AFFINE_FALLBACK
#undef LOCAL_ELEMENT
#undef LOCAL_LOCAL_CONST
op_LocalSetIndex: {
    // An element of an array stored from a local, the array and the key
    // computed before (xs[i] = v, c[i * n + j] = sum).
    const std::uint32_t slot = ip->a;
    if (!ROOM(1) || BELOW(2) || slot >= nlocals || !sp[-2].is_array() || !sp[-1].is_int()) FALLBACK();
    VmValueList& items = sp[-2].as_array().items;
    const std::int64_t i = sp[-1].as_int();
    if (i < 0 || static_cast<std::uint64_t>(i) >= items.size()) FALLBACK();
    VmValue& element = items[static_cast<std::size_t>(i)];
    if (element.is_heap()) {
        element = locals[slot];
    } else {
        ::new (&element) VmValue(locals[slot]);
    }
    sp -= 2;  // the key a number
    DROP(*sp);
    ++cycles;
    ip += instruction_length(Opcode::LoadLocal) + instruction_length(Opcode::SetIndex);
}
    NEXT();
op_LocalGetField: {
    const std::uint32_t slot = ip->a;
    if (!ROOM(1) || slot >= nlocals || !locals[slot].is_struct()) FALLBACK();
    const VmValue* field = struct_field(pool[ip->b], locals[slot].as_struct());
    if (field == nullptr) FALLBACK();
    ::new (sp++) VmValue(*field);
    ++cycles;
    ip += instruction_length(Opcode::LoadLocal) + instruction_length(Opcode::GetField);
}
    NEXT();
op_LocalLocalGetField: {
    const std::uint32_t first = ip->a;
    const std::uint32_t second = ip->b;
    if (!ROOM(2) || first >= nlocals || second >= nlocals || !locals[second].is_struct()) FALLBACK();
    const VmValue* field = struct_field(pool[ip->c], locals[second].as_struct());
    if (field == nullptr) FALLBACK();
    ::new (sp++) VmValue(locals[first]);
    ::new (sp++) VmValue(*field);
    cycles += 2;
    ip += 2 * instruction_length(Opcode::LoadLocal) + instruction_length(Opcode::GetField);
}
    NEXT();
op_ArithSetField: {
    if (BELOW(3) || !sp[-3].is_struct()) FALLBACK();
    // The result goes straight into a field that holds no reference.
    VmValue* field = struct_field(pool[ip->a], sp[-3].as_struct());
    if (field == nullptr || field->is_heap() || !fused_number(ip->b, sp[-2], sp[-1], field)) FALLBACK();
    sp -= 2;  // two numbers
    --sp;
    DROP(*sp);  // the struct
    ++cycles;
    ip += 1 + instruction_length(Opcode::SetField);
}
    NEXT();
op_LocalReturn: {
    const std::uint32_t slot = ip->a;
    if (!ROOM(1) || slot >= nlocals) FALLBACK();
    // Moved out: the frame releases its locals next anyway.
    SET_RETURNED(std::move(locals[slot]));
    ++cycles;
    goto return_value;
}
    // A fused call of the function a global holds, named by pool entry
    // `index` (a String constant, checked when the code was decoded), with
    // `argc` arguments: sets up call_known, or runs the plain instructions
    // when the global holds no function.
#define CALL_GLOBAL(index, argc)                                                                          \
    do {                                                                                                  \
        PreparedConstant& name = pool[index];                                                             \
        GlobalSlot& g = globals_[GLOBAL_SLOT(name)];                                                      \
        /* A function found before is still the global's: every store clears it. */                       \
        if (g.function == nullptr) [[unlikely]] {                                                         \
            if (!g.defined || !g.value.is_function()) FALLBACK();                                         \
            call_index = g.value.as_function();                                                           \
            g.function = function_of(call_index);                                                         \
        }                                                                                                 \
        call_fn = g.function;                                                                             \
        call_argc = (argc);                                                                               \
    } while (0)
op_LoadGlobalCall:
    if (!ROOM(1)) FALLBACK();
    CALL_GLOBAL(ip->a, ip->b);
    ++cycles;
    ip += instruction_length(Opcode::LoadGlobal) + instruction_length(Opcode::Call);
    goto call_known;
op_LocalGlobalCall:
    if (!ROOM(2) || ip->a >= nlocals) FALLBACK();
    CALL_GLOBAL(ip->b, ip->c);
    ::new (sp++) VmValue(locals[ip->a]);
    cycles += 2;
    ip += instruction_length(Opcode::LoadLocal) + instruction_length(Opcode::LoadGlobal) +
          instruction_length(Opcode::Call);
    goto call_known;

    // A call whose last two arguments are the locals `first` and `second`,
    // after `pushed` (0 or 1) LoadLocal a: the two go straight from the
    // caller's locals into the callee's, the others move from the stack as
    // call_known moves them. A call that would fail (not a function, another
    // arity, too deep, too few values) runs the plain instructions, which
    // report it.
#define CALL_WITH_LOCALS(pushed, first, second)                                                           \
    do {                                                                                                  \
        const std::uint32_t first_ = (first);                                                             \
        const std::uint32_t second_ = (second);                                                           \
        if (!ROOM(3 + (pushed)) || first_ >= nlocals || second_ >= nlocals || ((pushed) && ip->a >= nlocals)) \
            FALLBACK();                                                                                   \
        CALL_GLOBAL(ip->c & 0xFFFF, ip->c >> 24);                                                         \
        const PreparedFunction* const fn = call_fn;                                                       \
        const std::uint32_t argc = call_argc;                                                             \
        const std::uint32_t stacked = argc - 2;                                                           \
        if (fn == nullptr || argc != fn->arity || frames_.size() >= kMaxFrames ||                         \
            COUNT() + (pushed) < stacked) {                                                               \
            FALLBACK();                                                                                   \
        }                                                                                                 \
        if (pushed) ::new (sp++) VmValue(locals[ip->a]);                                                  \
        cycles += 3 + (pushed);                                                                           \
        ip += (pushed) * instruction_length(Opcode::LoadLocal) + 2 * instruction_length(Opcode::LoadLocal) + \
              instruction_length(Opcode::LoadGlobal) + instruction_length(Opcode::Call);                  \
        frame->ip = static_cast<std::size_t>(ip - code);                                                  \
        VmValue* const args = sp - stacked;                                                               \
        const std::size_t base = locals_top_;                                                             \
        if (base + fn->frame_size > locals_capacity_) [[unlikely]] reserve_locals(base + fn->frame_size); \
        VmValue* const caller = locals_.get() + frame->locals_base;                                       \
        VmValue* const slots = locals_.get() + base;                                                      \
        for (std::uint32_t i = 0; i < stacked; ++i) ::new (slots + i) VmValue(std::move(args[i]));        \
        ::new (slots + stacked) VmValue(caller[first_]);                                                  \
        ::new (slots + stacked + 1) VmValue(caller[second_]);                                             \
        sp = args;                                                                                        \
        locals_top_ = base + argc;                                                                        \
        goto enter_frame;                                                                                 \
    } while (0)
op_LocalLocalGlobalCall:
    CALL_WITH_LOCALS(0, ip->a, ip->b);
op_LocalCallLocalLocal:
    CALL_WITH_LOCALS(1, ip->b & 0xFFFF, ip->b >> 16);
#undef CALL_WITH_LOCALS

    // The argument the local and the constant give, written to the stack
    // top, or false to run the plain instructions.
#define LOCAL_CONST_ARGUMENT(constant) \
    (ROOM(2) && ip->a < nlocals && fused_number((ip->c >> 16) & 0xFF, locals[ip->a], constant(ip->b), sp))
op_LocalConstArithCallPool:
    if (!LOCAL_CONST_ARGUMENT(POOL_NUMBER)) FALLBACK();
    goto local_const_arith_call;
op_LocalConstArithCall:
    if (!LOCAL_CONST_ARGUMENT(HELD_INT)) FALLBACK();
#undef LOCAL_CONST_ARGUMENT
#undef HELD_INT
#undef POOL_NUMBER
#undef GLOBAL_NUMBER
local_const_arith_call:
    CALL_GLOBAL(ip->c & 0xFFFF, ip->c >> 24);
    ++sp;  // the argument written above
    cycles += 4;
    ip += instruction_length(Opcode::LoadLocal) + instruction_length(Opcode::LoadConst) + 1 +
          instruction_length(Opcode::LoadGlobal) + instruction_length(Opcode::Call);
    goto call_known;
#undef CALL_GLOBAL
op_ArithReturn: {
    // `returned` holds Unit.
    if (BELOW(2) || !fused_number(ip->b, sp[-2], sp[-1], &returned)) FALLBACK();
    sp -= 2;  // two numbers
    ++cycles;
    goto return_value;
}
op_UnitReturn:
    if (!ROOM(1)) FALLBACK();
    // `returned` already holds Unit.
    ++cycles;
    goto return_value;

    // Built-ins the run loop carries out itself: a CallBuiltin whose name
    // had the intrinsic when the code was decoded (the table is still that
    // one, see PreparedProgram::ensure_builtins_current) and whose arguments
    // have its types; anything else runs the plain instruction. The result
    // replaces the arguments.
op_BuiltinLen: {
    if (sp == stack) FALLBACK();
    VmValue& v = sp[-1];
    std::size_t n;
    switch (v.tag()) {
        case VmTag::String: n = v.string_object().size(); break;
        case VmTag::Array: n = v.as_array().items.size(); break;
        case VmTag::Tuple: n = v.as_tuple().size(); break;
        case VmTag::Map: n = v.as_map().size(); break;
        default: FALLBACK();
    }
    v = VmValue::make_int(static_cast<std::int64_t>(n));
    STEP(CallBuiltin);
}
    NEXT();
op_BuiltinPush: {
    if (BELOW(2) || !sp[-2].is_array() ||
        !append_item(sp[-2].as_array().items, sp[-1])) {
        FALLBACK();
    }
    --sp;
    DROP(*sp);
    sp[-1] = VmValue();
    STEP(CallBuiltin);
}
    NEXT();
op_BuiltinMapHas: {
    if (BELOW(2) || !sp[-2].is_map()) FALLBACK();
    const bool found = sp[-2].as_map().find(sp[-1]) != nullptr;
    --sp;
    DROP(*sp);
    sp[-1] = VmValue::make_bool(found);
    STEP(CallBuiltin);
}
    NEXT();
op_BuiltinMapHasJump: {
    if (BELOW(2) || !sp[-2].is_map()) FALLBACK();
    const bool found = sp[-2].as_map().find(sp[-1]) != nullptr;
    --sp;
    DROP(*sp);
    --sp;
    DROP(*sp);
    ++cycles;
    if (found) {
        ip += instruction_length(Opcode::CallBuiltin) + instruction_length(Opcode::JumpIfFalse);
    } else {
        ip = code + ip->c;
    }
}
    NEXT();
op_BuiltinMapGet: {
    if (BELOW(2) || !sp[-2].is_map()) FALLBACK();
    const VmValue* found = sp[-2].as_map().find(sp[-1]);
    VmValue result = found ? *found : VmValue::null();
    --sp;
    DROP(*sp);
    sp[-1] = std::move(result);
    STEP(CallBuiltin);
}
    NEXT();

    // The Float of an Int or a Float, in place: to_float and sqrt.
#define NUMBER_TO_FLOAT(fn)                                                             \
    do {                                                                                \
        if (sp == stack) FALLBACK();                                                    \
        VmValue& v = sp[-1];                                                            \
        if (v.is_int()) {                                                               \
            v.overwrite_float(fn(static_cast<double>(v.as_int())));                     \
        } else if (v.is_float()) {                                                      \
            v.overwrite_float(fn(v.as_float()));                                        \
        } else {                                                                        \
            FALLBACK();                                                                 \
        }                                                                               \
        STEP(CallBuiltin);                                                              \
    } while (0)
op_BuiltinToFloat:
    NUMBER_TO_FLOAT();
    NEXT();
op_BuiltinSqrt:
    NUMBER_TO_FLOAT(std::sqrt);
    NEXT();
#undef NUMBER_TO_FLOAT
    // The Float of a number: false for any other value.
#define AS_FLOAT(v, out)                                             \
    ((v).is_int() ? ((out) = static_cast<double>((v).as_int()), true) \
                  : (v).is_float() ? ((out) = (v).as_float(), true) : false)
op_BuiltinToFloatArith: {
    // to_float's result combined with the value below it, which it replaces.
    double d;
    if (BELOW(2) || !AS_FLOAT(sp[-1], d) ||
        !fused_number(ip->c, sp[-2], d, sp - 2)) {
        FALLBACK();
    }
    --sp;  // a number
    ++cycles;
    ip += instruction_length(Opcode::CallBuiltin) + 1;
}
    NEXT();
op_LocalToFloat: {
    const std::uint32_t slot = ip->a;
    double d;
    if (!ROOM(1) || slot >= nlocals || !AS_FLOAT(locals[slot], d)) {
        FALLBACK();
    }
    ::new (sp++) VmValue(VmValue::make_float(d));
    ++cycles;
    ip += instruction_length(Opcode::LoadLocal) + instruction_length(Opcode::CallBuiltin);
}
    NEXT();
#define HELD_INT(operand) std::int64_t{static_cast<std::int32_t>(operand)}
#define POOL_NUMBER(operand) pool[operand].value
    // i + 1 computed from a local and a constant, made a Float and combined
    // by `op` with the value below it (1.0 / to_float(i + 1)).
#define LOCAL_CONST_ARITH_TO_FLOAT_ARITH(constant, op)                                                    \
    do {                                                                                                  \
        const std::uint32_t slot = ip->a;                                                                 \
        double d;                                                                                         \
        if (!ROOM(2) || sp == stack || slot >= nlocals ||                                                 \
            !fused_number_float(ip->c & 0xFF, locals[slot], constant(ip->b), d) ||                        \
            !fused_number(static_cast<std::uint32_t>(Opcode::op), sp[-1], d, sp - 1)) {                   \
            FALLBACK();                                                                                   \
        }                                                                                                 \
        cycles += 4;                                                                                      \
        ip += instruction_length(Opcode::LoadLocal) + instruction_length(Opcode::LoadConst) + 1 +         \
              instruction_length(Opcode::CallBuiltin) + 1;                                                \
    } while (0)
op_LocalConstArithToFloatAdd:
    LOCAL_CONST_ARITH_TO_FLOAT_ARITH(HELD_INT, Add);
    NEXT();
op_LocalConstArithToFloatAddPool:
    LOCAL_CONST_ARITH_TO_FLOAT_ARITH(POOL_NUMBER, Add);
    NEXT();
op_LocalConstArithToFloatSub:
    LOCAL_CONST_ARITH_TO_FLOAT_ARITH(HELD_INT, Sub);
    NEXT();
op_LocalConstArithToFloatSubPool:
    LOCAL_CONST_ARITH_TO_FLOAT_ARITH(POOL_NUMBER, Sub);
    NEXT();
op_LocalConstArithToFloatMul:
    LOCAL_CONST_ARITH_TO_FLOAT_ARITH(HELD_INT, Mul);
    NEXT();
op_LocalConstArithToFloatMulPool:
    LOCAL_CONST_ARITH_TO_FLOAT_ARITH(POOL_NUMBER, Mul);
    NEXT();
op_LocalConstArithToFloatDiv:
    LOCAL_CONST_ARITH_TO_FLOAT_ARITH(HELD_INT, Div);
    NEXT();
op_LocalConstArithToFloatDivPool:
    LOCAL_CONST_ARITH_TO_FLOAT_ARITH(POOL_NUMBER, Div);
    NEXT();
#undef LOCAL_CONST_ARITH_TO_FLOAT_ARITH
    // The Float of a local combined with a Float constant (to_float(i) /
    // 3.0), the operator chosen when the code was decoded.
#define LOCAL_TO_FLOAT_CONST_ARITH(op)                                                                    \
    do {                                                                                                  \
        const std::uint32_t slot = ip->a;                                                                 \
        double d;                                                                                         \
        if (!ROOM(2) || slot >= nlocals || !AS_FLOAT(locals[slot], d)) FALLBACK();                        \
        fused_float_op(static_cast<std::uint32_t>(Opcode::op), d, pool[ip->b].value.as_float(), d);       \
        ::new (sp++) VmValue(VmValue::make_float(d));                                                     \
        cycles += 3;                                                                                      \
        ip += instruction_length(Opcode::LoadLocal) + instruction_length(Opcode::CallBuiltin) +           \
              instruction_length(Opcode::LoadConst) + 1;                                                  \
    } while (0)
op_LocalToFloatConstAdd:
    LOCAL_TO_FLOAT_CONST_ARITH(Add);
    NEXT();
op_LocalToFloatConstSub:
    LOCAL_TO_FLOAT_CONST_ARITH(Sub);
    NEXT();
op_LocalToFloatConstMul:
    LOCAL_TO_FLOAT_CONST_ARITH(Mul);
    NEXT();
op_LocalToFloatConstDiv:
    LOCAL_TO_FLOAT_CONST_ARITH(Div);
    NEXT();
#undef LOCAL_TO_FLOAT_CONST_ARITH
#undef HELD_INT
#undef POOL_NUMBER
op_BuiltinToFloatArithReturn: {
    // `returned` holds Unit.
    double d;
    if (BELOW(2) || !AS_FLOAT(sp[-1], d) ||
        !fused_number(ip->c, sp[-2], d, &returned)) {
        FALLBACK();
    }
    sp -= 2;  // two numbers
    cycles += 2;
    goto return_value;
}
#undef AS_FLOAT

    // ---- Not an instruction: the end of the code, a byte that is no
    // opcode, an operand cut off by the end ----
op_end_of_code:
    drop_locals_from(frame->locals_base);
    frames_.pop_back();
    if (!handlers_.empty()) {
        const std::size_t depth = frames_.size();
        std::erase_if(handlers_, [depth](const ExceptionHandler& h) { return h.frame_index >= depth; });
    }
    goto frame_check;
op_invalid:
    FAIL("Unknown opcode byte " + hex_byte(static_cast<std::uint8_t>(ip->a)));
op_truncated:
    FAIL(truncated_operand(ip->a));

    // ---- Failures ----
drop2_fail:
    // The two operands were taken before they were checked.
    *--sp = VmValue();
    *--sp = VmValue();
    goto fail;
underflow:
    // Taking values until none is left: whatever was there is gone.
    while (sp != stack) *--sp = VmValue();
    failure = "Stack underflow";
    goto fail;
cycle_limit:
    SAVE_STATE();
    return err(VmError{"Execution cycle limit of " + std::to_string(limit) + " exceeded"});
fail:
    SAVE_STATE();
    if (auto caught = enter_try(failure); !caught) return err(std::move(caught).error());
    stack_end = stack + stack_capacity_;
    sp = stack + sp_;
    goto frame_check;

#undef NEXT
#undef FALLBACK
#undef LOAD_FRAME
#undef SAVE_STATE
#undef FAIL
#undef COUNT
#undef BELOW
#undef STEP
#undef PUSH
#undef NEED
#undef SET_RETURNED
#undef ROOM
#undef NAME_CONSTANT
#undef GLOBAL_SLOT
#undef DROP
#undef CONDITIONAL_JUMP
#undef NUMERIC_RESULT
#undef SET_BOOL_RESULT
#undef GROW_LOCALS
#undef FOR_STEP
#undef RANGE_ADVANCE
#undef stack
#undef SET_INDEX_IN_PLACE
}

template Result<VmValue, VmError> OrlithVM::run<true>(std::string&);
template Result<VmValue, VmError> OrlithVM::run<false>(std::string&);
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC pop_options
#endif

}  // namespace orlith
