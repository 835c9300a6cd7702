// The run loop and the instructions.
//
// One function holds the whole loop so that the stack pointer, the code
// pointer and the current frame's locals stay in registers. Dispatch is a
// computed goto through a table built from opcodes.def where the compiler
// has labels as values, and a switch over the same list elsewhere. The loop
// is instantiated twice, with and without a cycle limit, so an unlimited run
// pays nothing for the limit check.
//
// Every instruction body is a block that ends before NEXT(): leaving a block
// by a computed goto would skip the destructors of the values declared in
// it, so the only jumps out of a block are ordinary gotos (FAIL, PUSH on
// overflow) or NEXT() from a point where nothing needs destroying.
#include <algorithm>
#include <cstdio>
#include <iterator>
#include <limits>
#include <new>

#include "bytecode/opcode.h"
#include "platform/utf8.h"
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

// A tuple member name: an optional "+" and decimal digits, within range.
std::optional<std::uint64_t> tuple_member(std::string_view name) {
    if (!name.empty() && name[0] == '+') name.remove_prefix(1);
    if (name.empty()) return std::nullopt;
    std::uint64_t v = 0;
    for (char c : name) {
        if (c < '0' || c > '9') return std::nullopt;
        const auto digit = static_cast<std::uint64_t>(c - '0');
        if (v > (std::numeric_limits<std::uint64_t>::max() - digit) / 10) return std::nullopt;
        v = v * 10 + digit;
    }
    return v;
}

// Character `index` (counting Unicode scalar values) of a string, or nothing.
std::optional<std::string_view> char_at(const VmString& s, std::int64_t index, std::size_t& count) {
    const std::string_view text = s.view();
    if (s.is_ascii()) {
        count = text.size();
        if (index < 0 || static_cast<std::uint64_t>(index) >= text.size()) return std::nullopt;
        return text.substr(static_cast<std::size_t>(index), 1);
    }
    std::size_t pos = 0;
    std::size_t n = 0;
    std::optional<std::string_view> found;
    while (pos < text.size()) {
        const std::size_t start = pos;
        utf8::decode(text, pos);
        if (index >= 0 && n == static_cast<std::uint64_t>(index)) found = text.substr(start, pos - start);
        ++n;
    }
    count = n;
    return found;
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

void resolve_builtin(PreparedConstant& c) {
    const std::optional<BuiltinId> id = builtins::lookup(c.value.as_string());
    if (!id) {
        c.builtin_state = BuiltinState::Unknown;
        return;
    }
    c.builtin = vm::builtin_handler(*id);
    c.builtin_state = c.builtin ? BuiltinState::Handler : BuiltinState::Unregistered;
}

}  // namespace

template <bool kLimited>
Result<VmValue, VmError> OrlithVM::run(std::string& failure) {
    VmValue* stack = stack_.get();
    VmValue* stack_end = stack + stack_capacity_;
    VmValue* sp = stack + sp_;
    std::uint64_t cycles = cycle_count_;
    const std::uint64_t limit = cycle_limit_.value_or(0);
    PreparedConstant* const pool = prepared_ ? prepared_->constants.data() : nullptr;
    const std::size_t pool_size = prepared_ ? prepared_->constants.size() : 0;

    CallFrame* frame = nullptr;
    const std::uint8_t* code = nullptr;
    const std::uint8_t* code_end = nullptr;
    const std::uint8_t* ip = nullptr;
    VmValue* locals = nullptr;
    std::uint32_t nlocals = 0;

#if ORLITH_VM_COMPUTED_GOTO
    void* labels[256];
    for (void*& label : labels) label = &&op_invalid;
#define ORLITH_OPCODE(name, byte, operands) labels[byte] = &&op_##name;
#include "bytecode/opcodes.def"
#undef ORLITH_OPCODE
#define DISPATCH() goto* labels[*ip++]
#define NEXT()                                              \
    do {                                                    \
        ++cycles;                                           \
        if (kLimited && cycles > limit) goto cycle_limit;   \
        DISPATCH();                                         \
    } while (0)
#else
#define NEXT() goto next
#endif

#define LOAD_FRAME()                                           \
    do {                                                       \
        frame = &frames_.back();                               \
        code = frame->function->code;                          \
        code_end = code + frame->function->size;               \
        ip = code + frame->ip;                                 \
        locals = locals_.data() + frame->locals_base;          \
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
// The stack grows (rarely) when full; the pointers into it are reloaded.
#define PUSH(value)                                                                         \
    do {                                                                                    \
        if (sp == stack_end) {                                                              \
            sp_ = static_cast<std::size_t>(sp - stack);                                     \
            if (!ensure_stack_room())                                                       \
                FAIL("Value stack overflow (max depth " + std::to_string(kMaxStackDepth) +  \
                     " values)");                                                           \
            stack = stack_.get();                                                           \
            stack_end = stack + stack_capacity_;                                            \
            sp = stack + sp_;                                                               \
        }                                                                                   \
        ::new (sp++) VmValue(value); /* the slot holds no reference */                    \
    } while (0)
#define NEED(n)                                     \
    do {                                            \
        if (COUNT() < static_cast<std::size_t>(n)) goto underflow; \
    } while (0)
#define READ_U8(var)                                                        \
    do {                                                                    \
        if (code_end - ip < 1) FAIL("Truncated instruction operand");       \
        var = *ip++;                                                        \
    } while (0)
#define READ_U16(var)                                                       \
    do {                                                                    \
        if (code_end - ip < 2) FAIL("Truncated u16 instruction operand");   \
        var = (std::uint32_t{ip[0]} << 8) | ip[1];                          \
        ip += 2;                                                            \
    } while (0)
#define READ_U32(var)                                                                       \
    do {                                                                                    \
        if (code_end - ip < 4) FAIL("Truncated u32 instruction operand");                   \
        var = (std::uint32_t{ip[0]} << 24) | (std::uint32_t{ip[1]} << 16) |                 \
              (std::uint32_t{ip[2]} << 8) | ip[3];                                          \
        ip += 4;                                                                            \
    } while (0)
// A jump target past the end lands on the end, which ends the frame on the
// next cycle just as any target beyond it would.
#define JUMP_TO(target) (ip = code + std::min<std::size_t>((target), frame->function->size))
// Releases what a slot at or above the stack top still refers to.
#define DROP(slot)                              \
    do {                                        \
        if ((slot).is_heap()) (slot) = VmValue(); \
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
            NEXT();                                                 \
        }                                                           \
        if (a.is_float() && b.is_float()) {                         \
            a.overwrite_float(a.as_float() float_op b.as_float());  \
            --sp;                                                   \
            NEXT();                                                 \
        }                                                           \
    } while (0)
// Takes the condition (always) and jumps when it is the Bool `when`.
#define CONDITIONAL_JUMP(when)                                                              \
    do {                                                                                    \
        std::uint32_t target;                                                               \
        READ_U32(target);                                                                   \
        NEED(1);                                                                            \
        const VmValue& c = *--sp;                                                           \
        if (!c.is_bool()) {                                                                 \
            failure = "Expected Bool in jump condition, found " + quoted(c.type_name());    \
            *sp = VmValue();                                                                \
            goto fail;                                                                      \
        }                                                                                   \
        if (c.as_bool() == (when)) JUMP_TO(target);                                         \
    } while (0)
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
    if (kLimited && cycles > limit) goto cycle_limit;
    switch (*ip++) {
#define ORLITH_OPCODE(name, byte, operands) \
    case byte: goto op_##name;
#include "bytecode/opcodes.def"
#undef ORLITH_OPCODE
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
    std::uint32_t index;
    READ_U16(index);
    if (index >= pool_size) FAIL(bad_constant(index, pool_size));
    const PreparedConstant& c = pool[index];
    if (c.tag == Constant::Tag::StructDef) FAIL("Cannot load StructDef constant directly");
    PUSH(c.value);
}
    NEXT();
op_PushUnit:
    PUSH(VmValue());
    NEXT();
op_PushTrue:
    PUSH(VmValue::make_bool(true));
    NEXT();
op_PushFalse:
    PUSH(VmValue::make_bool(false));
    NEXT();
op_PushNull:
    PUSH(VmValue::null());
    NEXT();
op_Pop:
    NEED(1);
    --sp;
    DROP(*sp);
    NEXT();
op_Dup: {
    NEED(1);
    VmValue top = sp[-1];
    PUSH(std::move(top));
}
    NEXT();

    // ---- Locals and globals ----
op_LoadLocal: {
    std::uint32_t slot;
    READ_U16(slot);
    if (slot < nlocals) {
        PUSH(locals[slot]);
    } else {
        PUSH(VmValue());
    }
}
    NEXT();
op_StoreLocal: {
    std::uint32_t slot;
    READ_U16(slot);
    NEED(1);
    if (slot >= nlocals) {
        locals_.resize(std::size_t{frame->locals_base} + slot + 1);
        nlocals = frame->locals_count = slot + 1;
        locals = locals_.data() + frame->locals_base;
    }
    locals[slot] = sp[-1];
}
    NEXT();
op_LoadGlobal: {
    std::uint32_t index;
    READ_U16(index);
    NAME_CONSTANT(index);
    const GlobalSlot& g = globals_[resolve_global(pool[index])];
    if (!g.defined) FAIL("Undefined global variable " + quoted(pool[index].value.as_string()));
    PUSH(g.value);
}
    NEXT();
op_StoreGlobal: {
    std::uint32_t index;
    READ_U16(index);
    NAME_CONSTANT(index);
    NEED(1);
    GlobalSlot& g = globals_[resolve_global(pool[index])];
    if (!g.defined) FAIL("Cannot assign to undefined global variable " + quoted(pool[index].value.as_string()));
    g.value = sp[-1];
}
    NEXT();
op_DefineGlobal: {
    std::uint32_t index;
    READ_U16(index);
    NAME_CONSTANT(index);
    NEED(1);
    GlobalSlot& g = globals_[resolve_global(pool[index])];
    g.value = std::move(*--sp);
    g.defined = true;
}
    NEXT();

    // ---- Arithmetic ----
op_Add: {
    NEED(2);
    VmValue& a = sp[-2];
    const VmValue& b = sp[-1];
    NUMERIC_RESULT(wrap_add, +);
    if (a.is_string() && b.is_string()) {
        a = VmValue::concat(a.as_string(), b.as_string());
        *--sp = VmValue();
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
        NEXT();
    }
    if (a.is_float()) {
        a.overwrite_float(-a.as_float());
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
        NEXT();
    }
    failure = "Cannot invert type " + quoted(a.type_name());
    *--sp = VmValue();
    goto fail;
}

    // ---- Comparisons ----
op_Eq: {
    NEED(2);
    const bool r = sp[-2].equals(sp[-1]);
    SET_BOOL_RESULT(r);
}
    NEXT();
op_NotEq: {
    NEED(2);
    const bool r = !sp[-2].equals(sp[-1]);
    SET_BOOL_RESULT(r);
}
    NEXT();
op_Less: {
    NEED(2);
    const bool r = less_than(sp[-2], sp[-1]);
    SET_BOOL_RESULT(r);
}
    NEXT();
op_LessEq: {
    NEED(2);
    const bool r = less_equal(sp[-2], sp[-1]);
    SET_BOOL_RESULT(r);
}
    NEXT();
op_Greater: {
    NEED(2);
    const bool r = less_than(sp[-1], sp[-2]);
    SET_BOOL_RESULT(r);
}
    NEXT();
op_GreaterEq: {
    NEED(2);
    const bool r = less_equal(sp[-1], sp[-2]);
    SET_BOOL_RESULT(r);
}
    NEXT();

    // ---- Jumps ----
op_Jump: {
    std::uint32_t target;
    READ_U32(target);
    JUMP_TO(target);
}
    NEXT();
op_JumpIfFalse:
    CONDITIONAL_JUMP(false);
    NEXT();
op_JumpIfTrue:
    CONDITIONAL_JUMP(true);
    NEXT();

    // ---- Calls ----
op_Call: {
    std::uint32_t argc;
    READ_U8(argc);
    NEED(1);
    --sp;
    if (!sp->is_function()) {
        failure = "Cannot call non-function of type " + quoted(sp->type_name());
        *sp = VmValue();
        goto fail;
    }
    const std::uint32_t fn_index = sp->as_function();
    const PreparedFunction* fn = fn_index < pool_size ? pool[fn_index].function : nullptr;
    if (fn == nullptr) fn = prepared_->function_at(*program_, fn_index);
    if (fn == nullptr) FAIL("Function value @" + std::to_string(fn_index) + " does not name a Function constant");
    if (argc != fn->arity) {
        FAIL("Function " + quoted(fn->name) + " expects " + std::to_string(fn->arity) + " arguments, but " +
             std::to_string(argc) + " were provided");
    }
    if (frames_.size() >= kMaxFrames) {
        FAIL("Call stack overflow (max depth " + std::to_string(kMaxFrames) + " frames)");
    }
    NEED(argc);
    frame->ip = static_cast<std::size_t>(ip - code);
    const auto locals_base = static_cast<std::uint32_t>(locals_.size());
    locals_.insert(locals_.end(), std::make_move_iterator(sp - argc), std::make_move_iterator(sp));
    sp -= argc;
    frames_.push_back(CallFrame{fn, 0, COUNT(), locals_base, argc});
    LOAD_FRAME();
}
    NEXT();
op_CallBuiltin: {
    std::uint32_t index;
    std::uint32_t argc;
    READ_U16(index);
    READ_U8(argc);
    NAME_CONSTANT(index);
    PreparedConstant& c = pool[index];
    if (c.builtin_state == BuiltinState::Unresolved) resolve_builtin(c);
    NEED(argc);
    if (c.builtin_state != BuiltinState::Handler) {
        for (std::uint32_t i = 0; i < argc; ++i) *--sp = VmValue();
        if (c.builtin_state == BuiltinState::Unregistered) {
            FAIL("Built-in " + quoted(c.value.as_string()) + " is not available in this build");
        }
        PUSH(VmValue::make_int(0));
    } else {
        builtin_args_.clear();
        builtin_args_.insert(builtin_args_.end(), std::make_move_iterator(sp - argc), std::make_move_iterator(sp));
        sp -= argc;
        frame->ip = static_cast<std::size_t>(ip - code);
        SAVE_STATE();
        VmBuiltinResult result = c.builtin(*this, std::span<VmValue>(builtin_args_));
        builtin_args_.clear();
        // The handler may have used push and pop, which may have grown the stack.
        stack = stack_.get();
        stack_end = stack + stack_capacity_;
        sp = stack + sp_;
        if (!result) FAIL(std::move(result).error());
        PUSH(std::move(result).value());
    }
}
    NEXT();
op_Return: {
    NEED(1);
    VmValue result = std::move(*--sp);
    const std::size_t base = frame->stack_base;
    locals_.resize(frame->locals_base);
    frames_.pop_back();
    if (!handlers_.empty()) {
        const std::size_t depth = frames_.size();
        std::erase_if(handlers_, [depth](const ExceptionHandler& h) { return h.frame_index >= depth; });
    }
    while (COUNT() > base) *--sp = VmValue();
    if (frames_.empty()) {
        SAVE_STATE();
        return result;
    }
    LOAD_FRAME();
    PUSH(std::move(result));
}
    NEXT();

    // ---- Aggregates ----
op_MakeStruct: {
    std::uint32_t index;
    READ_U16(index);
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
}
    NEXT();
op_GetField: {
    std::uint32_t index;
    READ_U16(index);
    NAME_CONSTANT(index);
    NEED(1);
    const std::string_view name = pool[index].value.as_string();
    VmValue object = std::move(*--sp);
    switch (object.tag()) {
        case VmTag::Struct: {
            const VmValue* field = object.as_struct().find_field(name);
            if (field == nullptr) {
                FAIL("Field " + quoted(name) + " not found on struct " + quoted(object.as_struct().name()));
            }
            PUSH(*field);
            break;
        }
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
            PUSH(VmValue::make_int(static_cast<std::int64_t>(object.as_map().entries.size())));
            break;
        case VmTag::Tuple: {
            const std::optional<std::uint64_t> member = tuple_member(name);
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
}
    NEXT();
op_SetField: {
    std::uint32_t index;
    READ_U16(index);
    NAME_CONSTANT(index);
    NEED(2);
    const std::string_view name = pool[index].value.as_string();
    VmValue value = std::move(*--sp);
    VmValue object = std::move(*--sp);
    if (!object.is_struct()) {
        FAIL("Cannot set field " + quoted(name) + " on non-struct type " + quoted(object.type_name()));
    }
    VmValue* field = object.as_struct().find_field(name);
    if (field == nullptr) FAIL("Field " + quoted(name) + " not found on struct " + quoted(object.as_struct().name()));
    *field = std::move(value);
}
    NEXT();
op_MakeArray: {
    std::uint32_t n;
    READ_U16(n);
    NEED(n);
    std::vector<VmValue> items(std::make_move_iterator(sp - n), std::make_move_iterator(sp));
    sp -= n;
    PUSH(VmValue::make_array(std::move(items)));
}
    NEXT();
op_MakeTuple: {
    std::uint32_t n;
    READ_U16(n);
    NEED(n);
    VmValue made = VmValue::make_tuple(std::span<VmValue>(sp - n, n));
    sp -= n;
    PUSH(std::move(made));
}
    NEXT();
op_MakeMap: {
    std::uint32_t n;
    READ_U16(n);
    NEED(std::size_t{n} * 2);
    std::vector<VmMapEntry> entries;
    entries.reserve(n);
    for (VmValue* p = sp - std::size_t{n} * 2; p != sp; p += 2) {
        entries.push_back(VmMapEntry{std::move(p[0]), std::move(p[1])});
    }
    sp -= std::size_t{n} * 2;
    PUSH(VmValue::make_map(std::move(entries)));
}
    NEXT();
op_Index: {
    NEED(2);
    VmValue& container = sp[-2];
    const VmValue& key = sp[-1];
    if (container.is_array() && key.is_int()) {
        const std::vector<VmValue>& items = container.as_array().items;
        const std::int64_t i = key.as_int();
        if (i >= 0 && static_cast<std::uint64_t>(i) < items.size()) {
            container = items[static_cast<std::size_t>(i)];
            --sp;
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
            NEXT();
        }
        failure = out_of_bounds("Tuple index ", i, t.size());
        goto drop2_fail;
    }
    if (container.is_string() && key.is_int()) {
        std::size_t count = 0;
        const std::optional<std::string_view> ch = char_at(container.string_object(), key.as_int(), count);
        if (!ch) {
            failure = out_of_bounds("String index ", key.as_int(), count);
            goto drop2_fail;
        }
        container = VmValue::make_string(*ch);
        --sp;
        NEXT();
    }
    if (container.is_map()) {
        const VmValue* found = container.as_map().find(key);
        if (found == nullptr) {
            failure = "Key " + quoted(key.display()) + " not found in map";
            goto drop2_fail;
        }
        container = *found;
        *--sp = VmValue();
        NEXT();
    }
    failure = "Cannot index into " + quoted(container.type_name()) + " with " + quoted(key.type_name());
    goto drop2_fail;
}
op_SetIndex: {
    NEED(3);
    VmValue value = std::move(*--sp);
    VmValue key = std::move(*--sp);
    VmValue container = std::move(*--sp);
    if (container.is_array() && key.is_int()) {
        std::vector<VmValue>& items = container.as_array().items;
        const std::int64_t i = key.as_int();
        if (i < 0 || static_cast<std::uint64_t>(i) >= items.size()) FAIL(out_of_bounds("Index ", i, items.size()));
        items[static_cast<std::size_t>(i)] = std::move(value);
    } else if (container.is_map()) {
        container.as_map().set(std::move(key), std::move(value));
    } else {
        FAIL("Cannot index-assign into " + quoted(container.type_name()) + " with " + quoted(key.type_name()));
    }
}
    NEXT();

    // ---- Try and throw ----
op_SetupTry: {
    std::uint32_t target;
    READ_U32(target);
    handlers_.push_back(ExceptionHandler{frames_.size() - 1, target, COUNT()});
}
    NEXT();
op_PopTry:
    if (!handlers_.empty()) handlers_.pop_back();
    NEXT();
op_Throw: {
    NEED(1);
    VmValue thrown = std::move(*--sp);
    FAIL(thrown.is_string() ? std::string(thrown.as_string()) : thrown.display());
}

    // ---- Not an opcode: the end of the code, or a byte that is no opcode ----
op_invalid:
    if (ip - 1 == code_end) {
        locals_.resize(frame->locals_base);
        frames_.pop_back();
        if (!handlers_.empty()) {
            const std::size_t depth = frames_.size();
            std::erase_if(handlers_, [depth](const ExceptionHandler& h) { return h.frame_index >= depth; });
        }
        goto frame_check;
    }
    FAIL("Unknown opcode byte " + hex_byte(ip[-1]));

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
    if (handlers_.empty()) return err(VmError{std::move(failure)});
    {
        const ExceptionHandler handler = handlers_.back();
        handlers_.pop_back();
        if (frames_.size() >= handler.frame_index + 1) pop_frames_to(handler.frame_index + 1);
        if (sp_ >= handler.stack_len) truncate_stack(handler.stack_len);
        if (!frames_.empty()) {
            CallFrame& target = frames_.back();
            target.ip = std::min<std::size_t>(handler.catch_ip, target.function->size);
        }
        if (!ensure_stack_room()) {
            return err(VmError{"Value stack overflow (max depth " + std::to_string(kMaxStackDepth) + " values)"});
        }
        stack_[sp_++] = VmValue::make_string(failure);
        stack = stack_.get();
        stack_end = stack + stack_capacity_;
        sp = stack + sp_;
    }
    goto frame_check;

#undef DISPATCH
#undef NEXT
#undef LOAD_FRAME
#undef SAVE_STATE
#undef FAIL
#undef COUNT
#undef PUSH
#undef NEED
#undef READ_U8
#undef READ_U16
#undef READ_U32
#undef JUMP_TO
#undef NAME_CONSTANT
#undef DROP
#undef CONDITIONAL_JUMP
#undef NUMERIC_RESULT
#undef SET_BOOL_RESULT
}

template Result<VmValue, VmError> OrlithVM::run<true>(std::string&);
template Result<VmValue, VmError> OrlithVM::run<false>(std::string&);

}  // namespace orlith
