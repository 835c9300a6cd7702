// Code blocks decoded once when a program is loaded, so the run loop never
// reads operand bytes, checks them for truncation or swaps their byte order.
//
// Jumps may land on any byte offset, even inside an instruction, so a block
// of n bytes becomes n + 1 entries: entry i is the instruction that starts
// at byte i, and entry n marks the end of the code. A frame's ip is an entry
// index and so still a byte offset.
//
// Each entry names two handlers. `base` runs exactly the one instruction at
// that offset. `op` may instead run a fixed sequence of instructions that
// starts there (a superinstruction, see superinstructions.cpp) in one
// dispatch, counting one cycle per instruction it covers; it checks that the
// sequence will behave as plain instructions would (types, stack room,
// slots) and otherwise hands over to `base`. A run with a cycle limit
// dispatches on `base` only, so it stops at exactly the limit.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "bytecode/opcode.h"
#include "vm/builtin_table.h"

namespace orlith::vm::detail {

// Handler numbers. 0x00-0xFF are opcode bytes as they are (a byte that is
// no opcode has the invalid-opcode handler); the rest are the machine's own.
enum InternalOp : std::uint16_t {
    kOpEndOfCode = 0x100,
    // An operand runs past the end of the code; `a` holds the operand's size
    // (1, 2 or 4 bytes), which selects the message.
    kOpTruncated,
    // Superinstructions. Those with a number constant among their operands
    // come in two forms, numbered one after the other. The first holds an
    // Int constant that fits in 32 bits in the entry itself (shown as k
    // below; a run checks only the other operand's type); the next, with
    // k a pool index, takes any number constant (a Float, a wider Int).
    // Some have a third form, named ...Global, with a LoadGlobal where
    // the LoadConst stands and k the pool index of the global's name (a
    // String constant): the run reads the global where the constant would
    // be, and takes the fast path only while it holds a number (an
    // undefined global holds Unit), so a grid's `let W = 120` read in a
    // loop costs what a constant costs.
    kOpStoreLocalPop,       // StoreLocal a; Pop
    kOpLoadLocal2,          // LoadLocal a; LoadLocal b
    kOpLocalConstArith,     // LoadLocal a; LoadConst k (b); Add|Sub|Mul|Div|Mod (c)
    kOpLocalConstArithPool,
    kOpLocalConstArithGlobal,
    kOpArithStorePop,       // Add|Sub|Mul|Div|Mod (b); StoreLocal a; Pop
    kOpAddStoreGlobalPop,   // Add; StoreGlobal a; Pop
    // LoadLocal a; LoadConst k (b); Add|Sub|Mul|Div|Mod; StoreLocal; Pop
    // (c: target slot | operator << 16)
    kOpLocalConstArithStore,
    kOpLocalConstArithStorePool,
    // A comparison fused with the jump after it: a JumpIfFalse, or a
    // JumpIfTrue, fused as the JumpIfFalse of the opposite comparison (the
    // outcome mask turned over; see comparison_mask). So are the others
    // below that end in "comparison; JumpIfFalse".
    kOpCompareJump,         // comparison; JumpIfFalse c            (b: outcome mask)
    // LoadLocal a; LoadConst k (b); comparison; JumpIfFalse (c: outcome
    // mask; the target is read from the JumpIfFalse's own entry)
    kOpLocalConstCompareJump,
    kOpLocalConstCompareJumpPool,
    kOpLocalConstCompareJumpGlobal,
    kOpLocalLocalCompareJump,  // LoadLocal a; LoadLocal k; comparison; JumpIfFalse c
    kOpLocalIndex,          // LoadLocal a; Index
    // The field name of a fused GetField or SetField is a String constant
    // (checked when the code is decoded).
    kOpLocalGetField,       // LoadLocal a; GetField b
    kOpLocalReturn,         // LoadLocal a; Return
    kOpLoadGlobalCall,      // LoadGlobal a; Call b
    kOpLocalGlobalCall,     // LoadLocal a; LoadGlobal b; Call c
    kOpArithReturn,         // Add|Sub|Mul|Div|Mod (b); Return
    // LoadLocal a; LoadConst k (b); Add|Sub|Mul|Div|Mod; LoadGlobal g; Call n
    // (c: g | operator << 16 | n << 24)
    kOpLocalConstArithCall,
    kOpLocalConstArithCallPool,
    kOpUnitReturn,          // PushUnit; Return
    kOpConstArith,          // LoadConst; Add|Sub|Mul|Div|Mod (k: b, c: operator)
    kOpConstArithPool,
    kOpConstArithGlobal,
    // LoadLocal a; LoadLocal; LoadConst k (b); Add|Sub|Mul|Div|Mod
    // (c: second slot | operator << 16)
    kOpLocalLocalConstArith,
    kOpLocalLocalConstArithPool,
    // CallBuiltin a b of a built-in with an intrinsic (builtin_table.h),
    // carried out by the run loop for the intrinsic's argument types.
    kOpBuiltinLen,
    kOpBuiltinPush,
    kOpBuiltinMapHas,
    kOpBuiltinMapGet,
    kOpBuiltinToFloat,
    kOpBuiltinSqrt,
    kOpBuiltinMapHasJump,   // CallBuiltin a b (map_has); JumpIfFalse c
    kOpLocalLocalIndex,     // LoadLocal a; LoadLocal b; Index
    // LoadLocal a; LoadLocal; LoadConst k (b); Add|Sub|Mul|Div|Mod; Index
    // (c: key slot | operator << 16)
    kOpLocalLocalConstArithIndex,
    kOpLocalLocalConstArithIndexPool,
    // Jump a to a loop test fused as kOpLocalConstCompareJump (either form)
    // or kOpLocalLocalCompareJump: the jump goes straight to that handler.
    kOpJumpToLocalConstCompare,
    kOpJumpToLocalConstComparePool,
    kOpJumpToLocalConstCompareGlobal,
    kOpJumpToLocalLocalCompare,
    kOpLocalLocalArith,     // LoadLocal a; LoadLocal b; Add|Sub|Mul|Div|Mod (c)
    kOpLocalArith,          // LoadLocal a; Add|Sub|Mul|Div|Mod (c)
    kOpLocalLocalGetField,  // LoadLocal a; LoadLocal b; GetField c
    kOpArithSetField,       // Add|Sub|Mul|Div|Mod (b); SetField a
    // LoadLocal a; LoadLocal b; Index; Add|Sub|Mul|Div|Mod (c)
    kOpLocalLocalIndexArith,
    // LoadLocal a; LoadLocal; LoadLocal; Index; Add|Sub|Mul|Div|Mod (c)
    // (b: container slot | key slot << 16)
    kOpLocalLocalLocalIndexArith,
    // Add|Sub|Mul|Div|Mod; LoadConst k (b); Add|Sub|Mul|Div|Mod (c)
    kOpArithConstArith,
    kOpArithConstArithPool,
    kOpArithConstArithGlobal,
    // LoadLocal a; Add|Sub|Mul|Div|Mod; LoadConst k (b); Add|Sub|Mul|Div|Mod
    // (c: first operator | second operator << 16)
    kOpLocalArithConstArith,
    kOpLocalArithConstArithPool,
    kOpLocalArithConstArithGlobal,
    kOpLoadNumber,          // LoadConst k (b) of a number
    kOpLoadNumberPool,
    kOpForNextJump,         // ForNext a; JumpIfFalse c
    kOpJumpToForNext,       // Jump a to a ForNext fused as kOpForNextJump
    // LoadLocal a; LoadLocal; Add|Sub|Mul|Div|Mod; LoadConst k (b);
    // Add|Sub|Mul|Div|Mod (c: second slot | first operator << 16 | second
    // operator << 24): i + j + 1
    kOpLocalLocalArithConstArith,
    kOpLocalLocalArithConstArithPool,
    kOpLocalLocalArithConstArithGlobal,
    // LoadLocal a; LoadLocal; LoadLocal; op; LoadLocal; op: a local, then a
    // number computed from three locals, the shape of a row-major key
    // (xs[i * n + j]). b: the first two slots (| second << 16); c: the
    // third slot | first operator << 16 | second operator << 24.
    kOpLocalAffine,
    kOpLocalAffineIndex,       // the same; Index: the element, the container left in place
    // The same; Index; Add|Sub|Mul|Div|Mod (read from its own entry): the
    // element combined with the value below it, which it replaces.
    kOpLocalAffineIndexArith,
    kOpLocalSetIndex,          // LoadLocal a; SetIndex
    kOpLocalConst,             // LoadLocal a; LoadConst k (b) of a number
    kOpLocalConstPool,
    // CallBuiltin a 1 of to_float; Add|Sub|Mul|Div|Mod (c): the Float
    // combined with the value below it
    kOpBuiltinToFloatArith,
    kOpLocalToFloat,           // LoadLocal a; CallBuiltin b 1 of to_float
    // LoadLocal a; LoadLocal b; Add|Sub|Mul|Div|Mod; StoreLocal; Pop
    // (c: target slot | operator << 16)
    kOpLocalLocalArithStore,
    // LoadLocal a; LoadLocal b; LoadGlobal; Call n (c: global | n << 24,
    // n >= 2): a call whose last two arguments are locals, copied straight
    // into the callee's locals.
    kOpLocalLocalGlobalCall,
    // LoadLocal a; LoadLocal; LoadLocal; LoadGlobal; Call n (b: the two
    // argument slots, first | second << 16; c as above): the local a pushed
    // beside such a call (sum + f(i, j)).
    kOpLocalCallLocalLocal,
    // CallBuiltin a 1 of to_float; Add|Sub|Mul|Div|Mod (c); Return: the
    // result of 1.0 / to_float(n) returned.
    kOpBuiltinToFloatArithReturn,
    // LoadLocal a; LoadConst k (b); Add|Sub|Mul|Div|Mod; CallBuiltin 1 of
    // to_float; Add|Sub|Mul|Div (c: first operator | second operator << 8 |
    // built-in name << 16): 1.0 / to_float(i + 1), the Float combined with
    // the value below it. The second operator, which always takes a Float,
    // is chosen when the code is decoded: one handler per operator, each in
    // the two constant forms (two entries apart).
    kOpLocalConstArithToFloatAdd,
    kOpLocalConstArithToFloatAddPool,
    kOpLocalConstArithToFloatSub,
    kOpLocalConstArithToFloatSubPool,
    kOpLocalConstArithToFloatMul,
    kOpLocalConstArithToFloatMulPool,
    kOpLocalConstArithToFloatDiv,
    kOpLocalConstArithToFloatDivPool,
    // LoadLocal a; CallBuiltin 1 of to_float; LoadConst k (b) of a Float;
    // Add|Sub|Mul|Div: to_float(i) / 3.0, one handler per operator chosen
    // when the code is decoded.
    kOpLocalToFloatConstAdd,
    kOpLocalToFloatConstSub,
    kOpLocalToFloatConstMul,
    kOpLocalToFloatConstDiv,
    // The loop forms of local = local op x: the same step, then the jump
    // back to a range test fused as kOpForNextJump, whose round the step
    // runs without a dispatch; a body of this step alone runs its rounds in
    // place.
    kOpLocalLocalArithStoreLoop,
    kOpLocalConstArithStoreLoop,
    kOpLocalConstArithStorePoolLoop,
    // The same for the other stores that end loop bodies: an operator's
    // result stored into a local (s = s + 1.0 / to_float(i + 1)) and an
    // element stored into a list (xs[i] = to_float(i) / 3.0), each right
    // before the jump back to a range test fused as kOpForNextJump.
    kOpArithStorePopLoop,   // Add|Sub|Mul|Div|Mod (b); StoreLocal a; Pop; Jump
    kOpSetIndexLoop,        // SetIndex; Jump
    // LoadLocal a; Add|Sub|Mul|Div|Mod (c); StoreLocal b; Pop: a computed
    // value combined with a local and stored (x = x2 - y2 + cx).
    kOpLocalArithStore,
    // LoadConst k (b); comparison; JumpIfFalse (c: outcome mask; the target
    // is read from the JumpIfFalse's own entry): a computed value tested
    // against a number constant (if x2 + y2 > 4.0).
    kOpConstCompareJump,
    kOpConstCompareJumpPool,
    kOpConstCompareJumpGlobal,
    // kOpLocalLocalArith, kOpLocalLocalArithStore (not its loop form) and
    // kOpLocalArithStore with the operator chosen when the code is decoded:
    // one handler per operator, Add, Sub, Mul, Div (float_op_offset, one
    // form); Mod keeps the step that reads it from the entry.
    kOpLocalLocalArithAdd,
    kOpLocalLocalArithSub,
    kOpLocalLocalArithMul,
    kOpLocalLocalArithDiv,
    kOpLocalLocalArithStoreAdd,
    kOpLocalLocalArithStoreSub,
    kOpLocalLocalArithStoreMul,
    kOpLocalLocalArithStoreDiv,
    kOpLocalArithStoreAdd,
    kOpLocalArithStoreSub,
    kOpLocalArithStoreMul,
    kOpLocalArithStoreDiv,
    // LoadLocal a; LoadLocal; op; LoadLocal; op; StoreLocal; Pop: a number
    // computed from three locals stored into a local (x = x2 - y2 + cx).
    // b: the second slot | third slot << 16; c: the target slot | first
    // operator << 16 | second operator << 24.
    kOpLocalAffineStore,
    // LoadLocal a; LoadLocal; op; LoadConst k (c); comparison; JumpIfFalse
    // (b: the second slot | operator << 16 | outcome mask << 24; the target
    // is read from the JumpIfFalse's own entry): two locals combined and
    // tested against a number constant (if x2 + y2 > 4.0).
    kOpLocalLocalArithConstCompareJump,
    kOpLocalLocalArithConstCompareJumpPool,
    // kOpLocalAffineStore with both operators chosen when the code is
    // decoded: sixteen handlers, the first operator's offset (float_op_offset,
    // four forms) plus the second's (one form); Mod keeps the step that reads
    // them from the entry.
    kOpLocalAffineStoreAddAdd,
    kOpLocalAffineStoreAddSub,
    kOpLocalAffineStoreAddMul,
    kOpLocalAffineStoreAddDiv,
    kOpLocalAffineStoreSubAdd,
    kOpLocalAffineStoreSubSub,
    kOpLocalAffineStoreSubMul,
    kOpLocalAffineStoreSubDiv,
    kOpLocalAffineStoreMulAdd,
    kOpLocalAffineStoreMulSub,
    kOpLocalAffineStoreMulMul,
    kOpLocalAffineStoreMulDiv,
    kOpLocalAffineStoreDivAdd,
    kOpLocalAffineStoreDivSub,
    kOpLocalAffineStoreDivMul,
    kOpLocalAffineStoreDivDiv,
    // kOpLocalLocalArithConstCompareJump (both constant forms) with the
    // operator chosen when the code is decoded (float_op_offset, two forms).
    kOpLocalLocalArithAddConstCompareJump,
    kOpLocalLocalArithAddConstCompareJumpPool,
    kOpLocalLocalArithSubConstCompareJump,
    kOpLocalLocalArithSubConstCompareJumpPool,
    kOpLocalLocalArithMulConstCompareJump,
    kOpLocalLocalArithMulConstCompareJumpPool,
    kOpLocalLocalArithDivConstCompareJump,
    kOpLocalLocalArithDivConstCompareJumpPool,
    kInternalOpCount
};

struct Insn {
    std::uint16_t op = kOpEndOfCode;
    std::uint16_t base = kOpEndOfCode;
    // Operands: the instruction's own (a, then b for CallBuiltin's count; a
    // jump's target already limited to the code size, except SetupTry's),
    // and what a superinstruction packs around them: `base` still reads the
    // operands its instruction has.
    std::uint32_t a = 0;
    std::uint32_t b = 0;
    std::uint32_t c = 0;
};

// The handlers of a step with a Float operator chosen when the code is
// decoded come in the order Add, Sub, Mul, Div, `forms` entries apart; the
// offset of `op`'s handler from the Add one, or -1 for any other operator
// (Float modulo, which the plain instruction refuses).
constexpr int float_op_offset(Opcode op, int forms) {
    switch (op) {
        case Opcode::Add: return 0;
        case Opcode::Sub: return forms;
        case Opcode::Mul: return 2 * forms;
        case Opcode::Div: return 3 * forms;
        default: return -1;
    }
}

// Bytes an instruction takes, opcode byte included.
constexpr std::size_t instruction_length(Opcode op) { return 1 + bytecode::operand_size(bytecode::operand_layout(op)); }

// A pool entry as a superinstruction's number constant: none, an Int that
// fits in 32 bits (held in the entry), another Int, or a Float (those two
// read from the pool).
enum class NumberKind : std::uint8_t { None, SmallInt, Pooled, Float };

// What superinstructions may assume about the constant pool.
struct PoolFacts {
    // What pool entry i is as a number constant (within the pool).
    std::vector<NumberKind> number;
    // The value of pool entry i when it is a SmallInt.
    std::vector<std::int32_t> small_int;
    // Pool entry i is a String constant (and within the pool).
    std::vector<bool> is_string;
    // The intrinsic of the built-in that pool entry i names, as registered
    // when the program was loaded; a run starts only on that table
    // (PreparedProgram::ensure_builtins_current), so fused steps trust it.
    std::vector<Intrinsic> intrinsic;
};

// The n + 1 entries of a code block of n bytes, superinstructions included.
std::vector<Insn> decode_code(std::span<const std::uint8_t> code, const PoolFacts& pool);

// The slots a frame of this code is given when it is entered: one past the
// highest local the code names when read instruction by instruction from its
// start (LoadLocal, StoreLocal, the four hidden slots of a ForNext), at
// least `at_least` (the parameters) and, beyond those, at most `limit`. A
// slot past them (named only by code a jump lands on inside another
// instruction, or past the limit) is still made when a store first names it.
std::uint32_t frame_slots(std::span<const Insn> insns, std::uint32_t at_least, std::uint32_t limit);

// Sets `op` of the entries where a superinstruction applies.
void fuse_superinstructions(std::vector<Insn>& insns, const PoolFacts& pool);

// For comparisons fused with a jump: bit s of the mask is the comparison's
// result when the left operand is below (s = 0), equal to (1) or above (2)
// the right one, or when the two are unordered (3: a Float NaN takes part).
constexpr std::uint32_t comparison_mask(Opcode comparison) {
    constexpr std::uint32_t kBelow = 1, kEqual = 2, kAbove = 4, kUnordered = 8;
    switch (comparison) {
        case Opcode::Eq: return kEqual;
        case Opcode::NotEq: return kBelow | kAbove | kUnordered;
        case Opcode::Less: return kBelow;
        case Opcode::LessEq: return kBelow | kEqual;
        case Opcode::Greater: return kAbove;
        case Opcode::GreaterEq: return kAbove | kEqual;
        default: return 0;
    }
}

}  // namespace orlith::vm::detail
