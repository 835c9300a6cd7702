// Superinstructions: the instruction sequences the compiler emits most in
// loops, calls and field access, each run by one handler.
//
// Every sequence is recognised at every byte offset where it decodes, so a
// jump to any offset still finds the entry for what starts there. The
// handlers take their fast path only when the sequence would run without a
// failure and otherwise run just its first instruction (see executor.cpp),
// so what a program observes is the same as with plain instructions.
#include <initializer_list>

#include "vm/decoded_code.h"

namespace orlith::vm::detail {
namespace {

constexpr std::uint16_t code_of(Opcode op) { return static_cast<std::uint16_t>(op); }

bool is_comparison(std::uint16_t base) {
    switch (base) {
        case code_of(Opcode::Eq):
        case code_of(Opcode::NotEq):
        case code_of(Opcode::Less):
        case code_of(Opcode::LessEq):
        case code_of(Opcode::Greater):
        case code_of(Opcode::GreaterEq): return true;
        default: return false;
    }
}

// Operators with a fast path in the fused handlers (two Ints or two Floats).
bool is_arith(std::uint16_t base) {
    switch (base) {
        case code_of(Opcode::Add):
        case code_of(Opcode::Sub):
        case code_of(Opcode::Mul):
        case code_of(Opcode::Div):
        case code_of(Opcode::Mod): return true;
        default: return false;
    }
}

class Matcher {
public:
    Matcher(const std::vector<Insn>& insns, const PoolFacts& pool) : insns_(insns), pool_(pool) {}

    // The plain instruction at `at` is `op`.
    bool is(std::size_t at, Opcode op) const { return at + 1 < insns_.size() && insns_[at].base == code_of(op); }
    // The plain instructions from `at` on are `ops`, in order.
    bool seq(std::size_t at, std::initializer_list<Opcode> ops) const {
        for (Opcode op : ops) {
            if (!is(at, op)) return false;
            at += instruction_length(op);
        }
        return true;
    }
    std::uint16_t base(std::size_t at) const { return at + 1 < insns_.size() ? insns_[at].base : std::uint16_t{kOpEndOfCode}; }
    const Insn& operator[](std::size_t at) const { return insns_[at]; }
    bool number_constant(std::uint32_t index) const { return number(index) != NumberKind::None; }
    // The form of superinstruction `op` for number constant `index`: `op`
    // itself for an Int held in the entry, the next handler for one read
    // from the pool.
    std::uint16_t for_constant(InternalOp op, std::uint32_t index) const {
        return static_cast<std::uint16_t>(number(index) == NumberKind::SmallInt ? op : op + 1);
    }
    // What names number constant `index` to that form: its value, or its
    // pool index.
    std::uint32_t constant_operand(std::uint32_t index) const {
        if (number(index) != NumberKind::SmallInt) return index;
        return static_cast<std::uint32_t>(pool_.small_int[index]);
    }
    bool float_constant(std::uint32_t index) const { return number(index) == NumberKind::Float; }
    // A number operand at `at` of a superinstruction with a Global form
    // (decoded_code.h): a LoadConst of a number constant, or a LoadGlobal.
    bool number_operand(std::size_t at) const {
        return (is(at, Opcode::LoadConst) && number_constant(insns_[at].a)) ||
               (is(at, Opcode::LoadGlobal) && string_constant(insns_[at].a));
    }
    // The form of `op` for the number operand at `at` (for_constant, or
    // the Global form), and what names the operand to it.
    std::uint16_t form(InternalOp op, std::size_t at) const {
        if (is(at, Opcode::LoadGlobal)) return static_cast<std::uint16_t>(op + 2);
        return for_constant(op, insns_[at].a);
    }
    std::uint32_t operand(std::size_t at) const {
        return is(at, Opcode::LoadGlobal) ? insns_[at].a : constant_operand(insns_[at].a);
    }
    // The offset of the handler for the Float operator at `at` among
    // handlers `forms` apart (float_op_offset), or -1.
    int float_op(std::size_t at, int forms) const {
        return is_arith(base(at)) ? float_op_offset(static_cast<Opcode>(base(at)), forms) : -1;
    }
    bool string_constant(std::uint32_t index) const {
        return index < pool_.is_string.size() && pool_.is_string[index];
    }
    Intrinsic intrinsic(std::uint32_t index) const {
        return index < pool_.intrinsic.size() ? pool_.intrinsic[index] : Intrinsic::None;
    }
    // A CallBuiltin of to_float with one argument at `at`.
    bool to_float_call(std::size_t at) const {
        return is(at, Opcode::CallBuiltin) && insns_[at].b == 1 && intrinsic(insns_[at].a) == Intrinsic::ToFloat;
    }
    // LoadGlobal of a String constant; Call with at least `args` arguments,
    // from `at` on.
    bool global_call(std::size_t at, std::uint32_t args) const {
        return is(at, Opcode::LoadGlobal) && string_constant(insns_[at].a) &&
               is(at + instruction_length(Opcode::LoadGlobal), Opcode::Call) &&
               insns_[at + instruction_length(Opcode::LoadGlobal)].a >= args;
    }
    // A comparison at `at` taken by the JumpIfFalse or JumpIfTrue after
    // it: the outcomes on which the run goes on past the jump
    // (comparison_mask, turned over for JumpIfTrue); 0 for anything else.
    std::uint32_t test(std::size_t at) const {
        if (!is_comparison(base(at))) return 0;
        const std::uint32_t mask = comparison_mask(static_cast<Opcode>(base(at)));
        if (is(at + 1, Opcode::JumpIfFalse)) return mask;
        return is(at + 1, Opcode::JumpIfTrue) ? mask ^ 0xFu : 0;
    }
    // From `at` on: LoadLocal; LoadLocal; op; LoadLocal; op (x * n + j),
    // kAffineBytes long.
    bool affine(std::size_t at) const {
        return seq(at, {Opcode::LoadLocal, Opcode::LoadLocal}) && is_arith(base(at + 6)) &&
               is(at + 7, Opcode::LoadLocal) && is_arith(base(at + 10));
    }

private:
    NumberKind number(std::uint32_t index) const {
        return index < pool_.number.size() ? pool_.number[index] : NumberKind::None;
    }

    const std::vector<Insn>& insns_;
    const PoolFacts& pool_;
};

constexpr std::size_t kLoad = 3;  // LoadLocal, LoadConst, StoreLocal, LoadGlobal, GetField, ForNext
constexpr std::size_t kOne = 1;   // operators, Pop, Index, Return
constexpr std::size_t kAffineBytes = 11;  // Matcher::affine
constexpr std::size_t kCallBuiltin = instruction_length(Opcode::CallBuiltin);

void fuse_at(const Matcher& m, std::size_t p, Insn& x) {
    switch (x.base) {
        case code_of(Opcode::StoreLocal):
            if (m.is(p + kLoad, Opcode::Pop)) x.op = kOpStoreLocalPop;
            return;
        case code_of(Opcode::LoadGlobal):
            if (m.is(p + kLoad, Opcode::Call) && m.string_constant(x.a)) {
                x.op = kOpLoadGlobalCall;
                x.b = m[p + kLoad].a;
            } else if (m.number_operand(p) && is_arith(m.base(p + kLoad))) {
                x.op = m.form(kOpConstArith, p);  // % H
                x.b = m.operand(p);
                x.c = m.base(p + kLoad);
            } else if (m.number_operand(p) && m.test(p + kLoad) != 0) {
                x.op = m.form(kOpConstCompareJump, p);
                x.b = m.operand(p);
                x.c = m.test(p + kLoad);
            }
            return;
        case code_of(Opcode::CallBuiltin):
            switch (m.intrinsic(x.a)) {
                case Intrinsic::Len:
                    if (x.b == 1) x.op = kOpBuiltinLen;
                    break;
                case Intrinsic::Push:
                    if (x.b == 2) x.op = kOpBuiltinPush;
                    break;
                case Intrinsic::MapHas:
                    if (x.b == 2 && m.is(p + instruction_length(Opcode::CallBuiltin), Opcode::JumpIfFalse)) {
                        x.op = kOpBuiltinMapHasJump;
                        x.c = m[p + instruction_length(Opcode::CallBuiltin)].a;
                    } else if (x.b == 2) {
                        x.op = kOpBuiltinMapHas;
                    }
                    break;
                case Intrinsic::MapGet:
                    if (x.b == 2) x.op = kOpBuiltinMapGet;
                    break;
                case Intrinsic::ToFloat:
                    if (x.b == 1 && is_arith(m.base(p + instruction_length(Opcode::CallBuiltin))) &&
                        m.is(p + instruction_length(Opcode::CallBuiltin) + kOne, Opcode::Return)) {
                        x.op = kOpBuiltinToFloatArithReturn;  // return 1.0 / to_float(n)
                        x.c = m.base(p + instruction_length(Opcode::CallBuiltin));
                    } else if (x.b == 1 && is_arith(m.base(p + instruction_length(Opcode::CallBuiltin)))) {
                        x.op = kOpBuiltinToFloatArith;  // 1.0 / to_float(n)
                        x.c = m.base(p + instruction_length(Opcode::CallBuiltin));
                    } else if (x.b == 1) {
                        x.op = kOpBuiltinToFloat;
                    }
                    break;
                case Intrinsic::Sqrt:
                    if (x.b == 1) x.op = kOpBuiltinSqrt;
                    break;
                case Intrinsic::None: break;
            }
            return;
        case code_of(Opcode::LoadLocal): break;
        case code_of(Opcode::ForNext):
            if (m.is(p + kLoad, Opcode::JumpIfFalse)) {
                x.op = kOpForNextJump;
                x.c = m[p + kLoad].a;
            }
            return;
        case code_of(Opcode::PushUnit):
            if (m.is(p + kOne, Opcode::Return)) x.op = kOpUnitReturn;
            return;
        case code_of(Opcode::LoadConst):
            if (m.number_constant(x.a) && is_arith(m.base(p + kLoad))) {
                x.op = m.for_constant(kOpConstArith, x.a);
                x.b = m.constant_operand(x.a);
                x.c = m.base(p + kLoad);
            } else if (m.number_constant(x.a) && m.test(p + kLoad) != 0) {
                x.op = m.for_constant(kOpConstCompareJump, x.a);  // if x2 + y2 > 4.0
                x.b = m.constant_operand(x.a);
                x.c = m.test(p + kLoad);
            } else if (m.number_constant(x.a)) {
                x.op = m.for_constant(kOpLoadNumber, x.a);
                x.b = m.constant_operand(x.a);
            }
            return;
        default:
            if (m.test(p) != 0) {
                x.op = kOpCompareJump;
                x.b = m.test(p);
                x.c = m[p + kOne].a;
            } else if (is_arith(x.base) && m.seq(p + kOne, {Opcode::StoreLocal, Opcode::Pop})) {
                x.op = kOpArithStorePop;
                x.b = x.base;
                x.a = m[p + kOne].a;
            } else if (x.base == code_of(Opcode::Add) && m.seq(p + kOne, {Opcode::StoreGlobal, Opcode::Pop}) &&
                       m.string_constant(m[p + kOne].a)) {
                x.op = kOpAddStoreGlobalPop;  // g = g + t
                x.a = m[p + kOne].a;
            } else if (is_arith(x.base) && m.is(p + kOne, Opcode::Return)) {
                x.op = kOpArithReturn;
                x.b = x.base;
            } else if (is_arith(x.base) && m.is(p + kOne, Opcode::SetField) && m.string_constant(m[p + kOne].a)) {
                x.op = kOpArithSetField;  // v.x = v.x + d
                x.b = x.base;
                x.a = m[p + kOne].a;
            } else if (is_arith(x.base) && m.number_operand(p + kOne) && is_arith(m.base(p + kOne + kLoad))) {
                x.op = m.form(kOpArithConstArith, p + kOne);  // a * b / 2
                x.b = m.operand(p + kOne);
                x.c = m.base(p + kOne + kLoad);
            }
            return;
    }

    // LoadLocal a, then:
    const std::size_t q = p + kLoad;
    const std::uint16_t after = m.base(q + kLoad);
    if (m.affine(p) && m.seq(p + kAffineBytes, {Opcode::StoreLocal, Opcode::Pop})) {
        // x = x2 - y2 + cx: three locals, two operators, one store.
        x.op = kOpLocalAffineStore;
        x.b = m[q].a | m[q + kLoad + kOne].a << 16;
        x.c = m[p + kAffineBytes].a | std::uint32_t{after} << 16 | std::uint32_t{m.base(p + kAffineBytes - kOne)} << 24;
        return;
    }
    if (m.affine(q)) {
        // A local container indexed by a key computed from three locals
        // (a[i * n + k]), or any local followed by such a number.
        const std::size_t end = q + kAffineBytes;
        x.b = m[q].a | m[q + kLoad].a << 16;
        x.c = m[q + 2 * kLoad + kOne].a | std::uint32_t{m.base(q + 2 * kLoad)} << 16 |
              std::uint32_t{m.base(end - kOne)} << 24;
        if (m.is(end, Opcode::Index) && is_arith(m.base(end + kOne))) {
            x.op = kOpLocalAffineIndexArith;
        } else if (m.is(end, Opcode::Index)) {
            x.op = kOpLocalAffineIndex;
        } else {
            x.op = kOpLocalAffine;
        }
        return;
    }
    if (m.is(q, Opcode::LoadGlobal) && m.number_operand(q)) {
        // A local tested against a global or combined with it (yy < H, y * W).
        if (m.test(q + kLoad) != 0) {
            x.op = m.form(kOpLocalConstCompareJump, q);
            x.b = m.operand(q);
            x.c = m.test(q + kLoad);
            return;
        }
        if (is_arith(after)) {
            x.op = m.form(kOpLocalConstArith, q);
            x.b = m.operand(q);
            x.c = after;
            return;
        }
    }
    if (m.is(q, Opcode::LoadConst) && m.number_constant(m[q].a)) {
        const std::uint32_t k = m[q].a;
        if (m.test(q + kLoad) != 0) {
            x.op = m.for_constant(kOpLocalConstCompareJump, k);
            x.b = m.constant_operand(k);
            x.c = m.test(q + kLoad);
        } else if (is_arith(after) && m.seq(q + kLoad + kOne, {Opcode::StoreLocal, Opcode::Pop})) {
            x.op = m.for_constant(kOpLocalConstArithStore, k);
            x.b = m.constant_operand(k);
            x.c = m[q + kLoad + kOne].a | std::uint32_t{after} << 16;
        } else if (is_arith(after) && m.seq(q + kLoad + kOne, {Opcode::LoadGlobal, Opcode::Call}) &&
                   m.string_constant(m[q + kLoad + kOne].a)) {
            x.op = m.for_constant(kOpLocalConstArithCall, k);
            x.b = m.constant_operand(k);
            x.c = m[q + kLoad + kOne].a | std::uint32_t{after} << 16 | m[q + kLoad + kOne + kLoad].a << 24;
        } else if (is_arith(after) && m.to_float_call(q + kLoad + kOne) &&
                   m.float_op(q + kLoad + kOne + kCallBuiltin, 2) >= 0) {
            // 1.0 / to_float(i + 1)
            x.op = static_cast<std::uint16_t>(m.for_constant(kOpLocalConstArithToFloatAdd, k) +
                                              m.float_op(q + kLoad + kOne + kCallBuiltin, 2));
            x.b = m.constant_operand(k);
            x.c = std::uint32_t{after} | std::uint32_t{m.base(q + kLoad + kOne + kCallBuiltin)} << 8 |
                  m[q + kLoad + kOne].a << 16;
        } else if (is_arith(after)) {
            x.op = m.for_constant(kOpLocalConstArith, k);
            x.b = m.constant_operand(k);
            x.c = after;
        } else {
            x.op = m.for_constant(kOpLocalConst, k);  // s + 1.0 / ...
            x.b = m.constant_operand(k);
        }
        return;
    }
    if (m.is(q, Opcode::LoadLocal)) {
        const std::size_t r = q + kLoad;
        // A call whose last two arguments are locals: f(i, j), and a local
        // pushed beside it (sum + f(i, j)).
        if (m.global_call(r, 2)) {
            x.op = kOpLocalLocalGlobalCall;
            x.b = m[q].a;
            x.c = m[r].a | m[r + kLoad].a << 24;
            return;
        }
        if (m.is(r, Opcode::LoadLocal) && m.global_call(r + kLoad, 2)) {
            x.op = kOpLocalCallLocalLocal;
            x.b = m[q].a | m[r].a << 16;
            x.c = m[r + kLoad].a | m[r + 2 * kLoad].a << 24;
            return;
        }
        // The second local with its constant operation or its index read
        // from the first starts a fusion of its own (sum + xs[i]).
        const bool second_indexes =
            m.is(r, Opcode::LoadLocal) &&
            (m.is(r + kLoad, Opcode::Index) ||
             (m.is(r + kLoad, Opcode::LoadConst) && m.number_constant(m[r + kLoad].a) &&
              is_arith(m.base(r + 2 * kLoad)) && m.is(r + 2 * kLoad + kOne, Opcode::Index)));
        if (m.is(r, Opcode::LoadLocal) && m.is(r + kLoad, Opcode::Index) && is_arith(m.base(r + kLoad + kOne))) {
            // A local combined with an element of a local container by a
            // local key (sum + xs[i]).
            x.op = kOpLocalLocalLocalIndexArith;
            x.b = m[q].a | m[r].a << 16;
            x.c = m.base(r + kLoad + kOne);
        } else if (m.is(r, Opcode::LoadConst) && m.number_constant(m[r].a) && is_arith(m.base(r + kLoad)) &&
                   m.is(r + kLoad + kOne, Opcode::Index)) {
            // An element of a local container by a key computed from a
            // local (m[i * 7], xs[i + 1]), the container left in place.
            x.op = m.for_constant(kOpLocalLocalConstArithIndex, m[r].a);
            x.b = m.constant_operand(m[r].a);
            x.c = m[q].a | std::uint32_t{m.base(r + kLoad)} << 16;
        } else if (m.is(r, Opcode::Index) && is_arith(m.base(r + kOne))) {
            x.op = kOpLocalLocalIndexArith;  // sum + xs[i]
            x.b = m[q].a;
            x.c = m.base(r + kOne);
        } else if (m.is(r, Opcode::Index)) {
            x.op = kOpLocalLocalIndex;  // xs[i], m[key]
            x.b = m[q].a;
        } else if (m.is(r, Opcode::LoadConst) && m.number_constant(m[r].a) && is_arith(m.base(r + kLoad))) {
            // A local, then a local combined with a number constant
            // (m[i * 7], sum + i % 7).
            x.op = m.for_constant(kOpLocalLocalConstArith, m[r].a);
            x.b = m.constant_operand(m[r].a);
            x.c = m[q].a | std::uint32_t{m.base(r + kLoad)} << 16;
        } else if (m.test(q + kLoad) != 0) {
            x.op = kOpLocalLocalCompareJump;
            x.b = m[q].a | m.test(q + kLoad) << 16;
            x.c = m[q + kLoad + kOne].a;
        } else if (is_arith(after) && m.seq(r + kOne, {Opcode::StoreLocal, Opcode::Pop})) {
            x.op = kOpLocalLocalArithStore;  // s = s + i
            x.b = m[q].a;
            x.c = m[r + kOne].a | std::uint32_t{after} << 16;
        } else if (is_arith(after) && m.is(r + kOne, Opcode::LoadConst) && m.number_constant(m[r + kOne].a) &&
                   m.test(r + kOne + kLoad) != 0) {
            // if x2 + y2 > 4.0
            x.op = m.for_constant(kOpLocalLocalArithConstCompareJump, m[r + kOne].a);
            x.b = m[q].a | std::uint32_t{after} << 16 | m.test(r + kOne + kLoad) << 24;
            x.c = m.constant_operand(m[r + kOne].a);
        } else if (is_arith(after) && m.number_operand(r + kOne) && is_arith(m.base(r + kOne + kLoad))) {
            x.op = m.form(kOpLocalLocalArithConstArith, r + kOne);  // i + j + 1
            x.b = m.operand(r + kOne);
            x.c = m[q].a | std::uint32_t{after} << 16 | std::uint32_t{m.base(r + kOne + kLoad)} << 24;
        } else if (is_arith(after)) {
            x.op = kOpLocalLocalArith;  // dx * dx, a + b
            x.b = m[q].a;
            x.c = after;
        } else if (m.is(r, Opcode::GetField) && m.string_constant(m[r].a)) {
            x.op = kOpLocalLocalGetField;  // the struct and a field of a local: v.x = v.x + d
            x.b = m[q].a;
            x.c = m[r].a;
        } else if (!second_indexes && !m.affine(r)) {
            // Left alone when the second load starts an index read or a
            // computed key: that fusion saves more.
            x.op = kOpLoadLocal2;
            x.b = m[q].a;
        }
        return;
    }
    if (m.is(q, Opcode::Index)) {
        x.op = kOpLocalIndex;
    } else if (m.is(q, Opcode::SetIndex)) {
        x.op = kOpLocalSetIndex;
    } else if (m.to_float_call(q) && m.is(q + kCallBuiltin, Opcode::LoadConst) &&
               m.float_constant(m[q + kCallBuiltin].a) && m.float_op(q + kCallBuiltin + kLoad, 1) >= 0) {
        // to_float(i) / 3.0
        x.op = static_cast<std::uint16_t>(kOpLocalToFloatConstAdd + m.float_op(q + kCallBuiltin + kLoad, 1));
        x.b = m[q + kCallBuiltin].a;
    } else if (m.to_float_call(q)) {
        x.op = kOpLocalToFloat;  // to_float(i)
        x.b = m[q].a;
    } else if (m.is(q, Opcode::GetField) && m.string_constant(m[q].a)) {
        x.op = kOpLocalGetField;
        x.b = m[q].a;
    } else if (m.is(q, Opcode::Return)) {
        x.op = kOpLocalReturn;
    } else if (m.is(q, Opcode::LoadGlobal) && m.is(q + kLoad, Opcode::Call) && m.string_constant(m[q].a)) {
        x.op = kOpLocalGlobalCall;  // a call whose last argument is a local: f(x), g(a, b)
        x.b = m[q].a;
        x.c = m[q + kLoad].a;
    } else if (is_arith(m.base(q)) && m.number_operand(q + kOne) && is_arith(m.base(q + kOne + kLoad))) {
        x.op = m.form(kOpLocalArithConstArith, q + kOne);  // x + i + 1
        x.b = m.operand(q + kOne);
        x.c = m.base(q) | std::uint32_t{m.base(q + kOne + kLoad)} << 16;
    } else if (is_arith(m.base(q)) && m.seq(q + kOne, {Opcode::StoreLocal, Opcode::Pop})) {
        x.op = kOpLocalArithStore;  // x = x2 - y2 + cx
        x.b = m[q + kOne].a;
        x.c = m.base(q);
    } else if (is_arith(m.base(q))) {
        x.op = kOpLocalArith;  // a computed value combined with a local
        x.c = m.base(q);
    }
}

}  // namespace

void fuse_superinstructions(std::vector<Insn>& insns, const PoolFacts& pool) {
    const Matcher m(insns, pool);
    for (std::size_t p = 0; p + 1 < insns.size(); ++p) fuse_at(m, p, insns[p]);
    // Jumps back to a fused loop test, once every entry has its handler.
    for (std::size_t p = 0; p + 1 < insns.size(); ++p) {
        Insn& x = insns[p];
        if (x.op != code_of(Opcode::Jump)) continue;
        if (insns[x.a].op == kOpLocalConstCompareJump) x.op = kOpJumpToLocalConstCompare;
        if (insns[x.a].op == kOpLocalConstCompareJumpPool) x.op = kOpJumpToLocalConstComparePool;
        if (insns[x.a].op == kOpLocalConstCompareJumpGlobal) x.op = kOpJumpToLocalConstCompareGlobal;
        if (insns[x.a].op == kOpLocalLocalCompareJump) x.op = kOpJumpToLocalLocalCompare;
        if (insns[x.a].op == kOpForNextJump) x.op = kOpJumpToForNext;
    }
    // A store that ends a loop body (local = local op x, local = ... op x,
    // xs[i] = x) right before such a jump back to a range test takes its
    // loop form.
    for (std::size_t p = 0; p + 1 < insns.size(); ++p) {
        Insn& x = insns[p];
        std::uint16_t loop = 0;
        std::size_t bytes = 0;
        switch (x.op) {
            case kOpLocalLocalArithStore: loop = kOpLocalLocalArithStoreLoop, bytes = 3 * kLoad + 2 * kOne; break;
            case kOpLocalConstArithStore: loop = kOpLocalConstArithStoreLoop, bytes = 3 * kLoad + 2 * kOne; break;
            case kOpLocalConstArithStorePool:
                loop = kOpLocalConstArithStorePoolLoop, bytes = 3 * kLoad + 2 * kOne;
                break;
            case kOpArithStorePop: loop = kOpArithStorePopLoop, bytes = kOne + kLoad + kOne; break;
            case code_of(Opcode::SetIndex): loop = kOpSetIndexLoop, bytes = kOne; break;
            default: break;
        }
        if (loop != 0 && p + bytes + 1 < insns.size() && insns[p + bytes].op == kOpJumpToForNext) x.op = loop;
    }
    // The operators of the steps left in their plain form, chosen now.
    for (std::size_t p = 0; p + 1 < insns.size(); ++p) {
        Insn& x = insns[p];
        int offset = -1;
        std::uint16_t add = 0;
        switch (x.op) {
            case kOpLocalLocalArith:
                add = kOpLocalLocalArithAdd, offset = float_op_offset(static_cast<Opcode>(x.c), 1);
                break;
            case kOpLocalLocalArithStore:
                add = kOpLocalLocalArithStoreAdd, offset = float_op_offset(static_cast<Opcode>(x.c >> 16), 1);
                break;
            case kOpLocalArithStore:
                add = kOpLocalArithStoreAdd, offset = float_op_offset(static_cast<Opcode>(x.c), 1);
                break;
            case kOpLocalAffineStore: {
                // Both operators: sixteen handlers, the first's four apart.
                const int first = float_op_offset(static_cast<Opcode>((x.c >> 16) & 0xFF), 4);
                const int second = float_op_offset(static_cast<Opcode>(x.c >> 24), 1);
                add = kOpLocalAffineStoreAddAdd, offset = first >= 0 && second >= 0 ? first + second : -1;
                break;
            }
            case kOpLocalLocalArithConstCompareJump:
            case kOpLocalLocalArithConstCompareJumpPool: {
                // Each operator in both constant forms.
                const int op = float_op_offset(static_cast<Opcode>((x.b >> 16) & 0xFF), 2);
                add = kOpLocalLocalArithAddConstCompareJump;
                offset = op >= 0 ? op + (x.op - kOpLocalLocalArithConstCompareJump) : -1;
                break;
            }
            default: continue;
        }
        if (offset >= 0) x.op = static_cast<std::uint16_t>(add + offset);
    }
}

}  // namespace orlith::vm::detail
