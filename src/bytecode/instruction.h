// Encoding and decoding of single instructions: an opcode byte followed by
// its big-endian operands, as opcodes.def lays them out.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "bytecode/opcode.h"
#include "bytecode/program.h"

namespace orlith::bytecode {

// Appends big-endian numbers (the low bits of `value`).
void put_u16(std::vector<std::uint8_t>& code, std::uint32_t value);
void put_u32(std::vector<std::uint8_t>& code, std::uint32_t value);
// Overwrites four bytes at `offset` (which must lie inside `code`).
void patch_u32(std::vector<std::uint8_t>& code, std::size_t offset, std::uint32_t value);

// Appends one instruction. `a` is the operand of U8, U16 and U32 layouts and
// the u16 of U16U8; `b` is the u8 of U16U8. Operands are written as their
// low bits; unused ones are ignored.
void emit(std::vector<std::uint8_t>& code, Opcode op, std::uint32_t a = 0, std::uint8_t b = 0);

// One instruction read back from code.
struct DecodedInstruction {
    std::size_t offset = 0;          // where its opcode byte is
    std::uint8_t byte = 0;           // the opcode byte as found
    std::optional<Opcode> op;        // empty for a byte that is no opcode
    std::uint32_t a = 0;             // first operand
    std::uint8_t b = 0;              // second operand (U16U8 only)
    std::size_t length = 1;          // bytes consumed, the opcode byte included
    bool truncated = false;          // the code ends inside its operands
};

// Decodes the instruction at `offset` (< code.size()).
DecodedInstruction decode_instruction(std::span<const std::uint8_t> code, std::size_t offset);

// A listing of `code`, one instruction per line: offset, mnemonic, operands,
// and (with a pool) the constant an operand names. For debugging and tests.
std::string disassemble(std::span<const std::uint8_t> code, const std::vector<Constant>* pool = nullptr);

}  // namespace orlith::bytecode
