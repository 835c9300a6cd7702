#include "vm/decoded_code.h"

#include <algorithm>

namespace orlith::vm::detail {
namespace {

std::uint32_t read_be(std::span<const std::uint8_t> code, std::size_t at, std::size_t bytes) {
    std::uint32_t v = 0;
    for (std::size_t i = 0; i < bytes; ++i) v = (v << 8) | code[at + i];
    return v;
}

// The plain instruction at byte `at`.
Insn decode_one(std::span<const std::uint8_t> code, std::size_t at) {
    Insn insn;
    const std::uint8_t byte = code[at];
    insn.base = byte;
    const std::optional<Opcode> op = bytecode::opcode_from_byte(byte);
    if (!op) {
        insn.a = byte;  // for the message
        insn.op = insn.base;
        return insn;
    }
    const std::size_t left = code.size() - at - 1;
    // Operands are read in order, so the first one that does not fit is the
    // one the failure names (CallBuiltin's u16 before its u8).
    auto need = [&](std::size_t offset, std::size_t bytes) {
        if (left >= offset + bytes) return true;
        insn.base = kOpTruncated;
        insn.a = static_cast<std::uint32_t>(bytes);
        return false;
    };
    switch (bytecode::operand_layout(*op)) {
        case OperandLayout::None: break;
        case OperandLayout::U8:
            if (need(0, 1)) insn.a = code[at + 1];
            break;
        case OperandLayout::U16:
            if (need(0, 2)) insn.a = read_be(code, at + 1, 2);
            break;
        case OperandLayout::U32:
            if (need(0, 4)) {
                insn.a = read_be(code, at + 1, 4);
                // A target past the end lands on the end, which ends the frame
                // on the next cycle just as any target beyond it would.
                // SetupTry's target is kept as written; the catch limits it.
                if (*op != Opcode::SetupTry) {
                    insn.a = static_cast<std::uint32_t>(std::min<std::size_t>(insn.a, code.size()));
                }
            }
            break;
        case OperandLayout::U16U8:
            if (need(0, 2) && need(2, 1)) {
                insn.a = read_be(code, at + 1, 2);
                insn.b = code[at + 3];
            }
            break;
    }
    insn.op = insn.base;
    return insn;
}

}  // namespace

std::vector<Insn> decode_code(std::span<const std::uint8_t> code, const PoolFacts& pool) {
    std::vector<Insn> insns(code.size() + 1);
    for (std::size_t at = 0; at < code.size(); ++at) insns[at] = decode_one(code, at);
    // insns[code.size()] stays the end-of-code entry.
    fuse_superinstructions(insns, pool);
    return insns;
}

std::uint32_t frame_slots(std::span<const Insn> insns, std::uint32_t at_least, std::uint32_t limit) {
    std::uint32_t named = 0;
    // The last entry is the end of the code.
    for (std::size_t at = 0; at + 1 < insns.size();) {
        const Insn& insn = insns[at];
        if (insn.base > 0xFF) break;  // an operand cut off by the end
        const std::optional<Opcode> op = bytecode::opcode_from_byte(static_cast<std::uint8_t>(insn.base));
        if (!op) break;
        switch (*op) {
            case Opcode::LoadLocal:
            case Opcode::StoreLocal: named = std::max(named, insn.a + 1); break;
            case Opcode::ForNext: named = std::max(named, insn.a + 4); break;
            default: break;
        }
        at += instruction_length(*op);
    }
    return std::max(at_least, std::min(named, limit));
}

}  // namespace orlith::vm::detail
