/*
 * Writes and reads single instructions in a byte vector and prints listings of them. emit and the
 * put helpers append an opcode byte and its big-endian operands as operand_layout prescribes;
 * decode_instruction reads one back, tolerating unknown bytes and code that ends mid-operand.
 * disassemble walks a whole code vector with it and, given a pool, names the constants that
 * operands index.
 */
#include "bytecode/instruction.h"

#include <cstdio>

namespace orlith::bytecode {

void put_u16(std::vector<std::uint8_t>& code, std::uint32_t value) {
    code.push_back(static_cast<std::uint8_t>(value >> 8));
    code.push_back(static_cast<std::uint8_t>(value));
}

void put_u32(std::vector<std::uint8_t>& code, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) code.push_back(static_cast<std::uint8_t>(value >> shift));
}

void patch_u32(std::vector<std::uint8_t>& code, std::size_t offset, std::uint32_t value) {
    // Overwrites four existing bytes with value, most significant first; the vector's size does
    // not change.
    for (int i = 0; i < 4; ++i) code[offset + i] = static_cast<std::uint8_t>(value >> (24 - 8 * i));
}

// The opcode byte comes first and the operand bytes depend only on op's layout: a U16U8 op with a
// = 0x0102 and b = 7 appends op, 01, 02, 07.
void emit(std::vector<std::uint8_t>& code, Opcode op, std::uint32_t a, std::uint8_t b) {
    code.push_back(static_cast<std::uint8_t>(op));
    switch (operand_layout(op)) {
        case OperandLayout::None: break;
        case OperandLayout::U8: code.push_back(static_cast<std::uint8_t>(a)); break;
        case OperandLayout::U16: put_u16(code, a); break;
        case OperandLayout::U32: put_u32(code, a); break;
        case OperandLayout::U16U8:
            put_u16(code, a);
            code.push_back(b);
            break;
    }
}

DecodedInstruction decode_instruction(std::span<const std::uint8_t> code, std::size_t offset) {
    DecodedInstruction d;
    d.offset = offset;
    d.byte = code[offset];
    d.op = opcode_from_byte(d.byte);
    // An unknown byte returns with length 1 and no operands, so walkers step over it.
    if (!d.op) return d;
    const OperandLayout layout = operand_layout(*d.op);
    const std::size_t need = operand_size(layout);
    // offset < code.size() is required, so the subtraction cannot wrap. A U32 opcode at offset 10
    // of 13 bytes has 2 < 4 operand bytes, so it is marked truncated with length 3.
    if (code.size() - offset - 1 < need) {
        d.truncated = true;
        d.length = code.size() - offset;
        return d;
    }
    auto be = [&](std::size_t at, std::size_t n) {
        std::uint32_t v = 0;
        for (std::size_t i = 0; i < n; ++i) v = (v << 8) | code[at + i];
        return v;
    };
    const std::size_t at = offset + 1;
    switch (layout) {
        case OperandLayout::None: break;
        case OperandLayout::U8: d.a = code[at]; break;
        case OperandLayout::U16: d.a = be(at, 2); break;
        case OperandLayout::U32: d.a = be(at, 4); break;
        case OperandLayout::U16U8:
            d.a = be(at, 2);
            d.b = code[at + 2];
            break;
    }
    // The length counts the opcode byte, so a U32 instruction takes 5 bytes.
    d.length = 1 + need;
    return d;
}

namespace {

// A short description of a pool entry for the listing.
std::string describe_constant(const std::vector<Constant>& pool, std::uint32_t index) {
    // Out-of-range indices are described, not read, so listings of malformed code still print.
    if (index >= pool.size()) return "<no such constant>";
    const Constant& c = pool[index];
    switch (c.tag()) {
        case Constant::Tag::Int: return std::to_string(*c.as_int());
        case Constant::Tag::Float: {
            char buf[64];
            // %.17g prints enough digits to tell any two doubles apart, for example 0.1 as
            // 0.10000000000000001.
            std::snprintf(buf, sizeof buf, "%.17g", *c.as_float());
            return buf;
        }
        case Constant::Tag::String: return "\"" + *c.as_string() + "\"";
        case Constant::Tag::Bool: return *c.as_bool() ? "true" : "false";
        case Constant::Tag::Unit: return "()";
        case Constant::Tag::Function:
            return "<fn " + c.as_function()->name + "/" + std::to_string(c.as_function()->arity) + ">";
        case Constant::Tag::StructDef: return "<struct " + c.as_struct_def()->name + ">";
    }
    return {};
}

// Opcodes whose first operand is a constant pool index, so the listing can show the constant it
// names.
bool names_constant(Opcode op) {
    switch (op) {
        case Opcode::LoadConst:
        case Opcode::LoadGlobal:
        case Opcode::StoreGlobal:
        case Opcode::DefineGlobal:
        case Opcode::MakeStruct:
        case Opcode::GetField:
        case Opcode::SetField:
        case Opcode::CallBuiltin: return true;
        default: return false;
    }
}

}  // namespace

std::string disassemble(std::span<const std::uint8_t> code, const std::vector<Constant>* pool) {
    std::string out;
    std::size_t offset = 0;
    while (offset < code.size()) {
        const DecodedInstruction d = decode_instruction(code, offset);
        char head[32];
        // Offsets are zero-padded to four digits: offset 7 prints as "0007 ".
        std::snprintf(head, sizeof head, "%04zu ", offset);
        out += head;
        if (!d.op) {
            // A byte that is no opcode prints in hex as <byte 0x..>, and the walk advances one
            // byte past it.
            std::snprintf(head, sizeof head, "<byte 0x%02x>", d.byte);
            out += head;
        } else {
            out += opcode_name(*d.op);
            if (d.truncated) {
                out += " <truncated>";
            } else if (operand_layout(*d.op) != OperandLayout::None) {
                out += " " + std::to_string(d.a);
                if (operand_layout(*d.op) == OperandLayout::U16U8) out += " " + std::to_string(d.b);
                // With a pool, a line reads "0003 LoadConst 2 ; 42" when entry 2 is the Int 42;
                // without one the trailing part is left off.
                if (pool && names_constant(*d.op)) out += " ; " + describe_constant(*pool, d.a);
            }
        }
        out += '\n';
        offset += d.length;
    }
    return out;
}

}  // namespace orlith::bytecode
