/*
 * Checks the opcode table and instruction helpers. It verifies exactly which of the 256 byte
 * values are opcodes, plus a sample of names and operand layouts. It confirms that emit and
 * decode_instruction agree on length and operands for every entry of kOpcodes. It pins the text
 * disassemble writes for a constant pool reference, a byte that is no opcode, and an instruction
 * cut short.
 */
#include <gtest/gtest.h>

#include <set>

#include "bytecode/instruction.h"
#include "bytecode/opcode.h"

namespace orlith::bytecode {
namespace {

TEST(Opcodes, FortyFiveOpcodesInTheAssignedRanges) {
    EXPECT_EQ(kOpcodeCount, 45u);
    // The range sizes are 8, 5, 7, 6, 3, 2, 3, 8 and 3, which add up to the 45 opcodes counted
    // above.
    const std::set<std::pair<int, int>> ranges = {{0x00, 0x07}, {0x10, 0x14}, {0x20, 0x26},
                                                  {0x30, 0x35}, {0x40, 0x42}, {0x48, 0x49},
                                                  {0x50, 0x52}, {0x60, 0x67}, {0x70, 0x72}};
    for (int byte = 0; byte < 256; ++byte) {
        bool assigned = false;
        for (const auto& [lo, hi] : ranges) assigned = assigned || (byte >= lo && byte <= hi);
        EXPECT_EQ(is_opcode(static_cast<std::uint8_t>(byte)), assigned) << byte;
    }
    EXPECT_EQ(opcode_name(Opcode::CallBuiltin), "CallBuiltin");
    EXPECT_EQ(operand_layout(Opcode::CallBuiltin), OperandLayout::U16U8);
    EXPECT_EQ(operand_layout(Opcode::Call), OperandLayout::U8);
    EXPECT_EQ(operand_layout(Opcode::SetupTry), OperandLayout::U32);
    EXPECT_EQ(operand_layout(Opcode::ForInit), OperandLayout::U8);
    EXPECT_EQ(operand_layout(Opcode::ForNext), OperandLayout::U16);
}

TEST(Instructions, EmitAndDecodeAgreeForEveryOpcode) {
    for (const OpcodeInfo& info : kOpcodes) {
        std::vector<std::uint8_t> code;
        // The same a and b go to every opcode; each layout keeps only as many low bytes of a as
        // its width allows, and b is used only by U16U8.
        emit(code, info.op, 0x01020304, 0x7F);
        EXPECT_EQ(code.size(), 1 + operand_size(info.operands)) << info.name;
        const DecodedInstruction d = decode_instruction(code, 0);
        ASSERT_TRUE(d.op) << info.name;
        EXPECT_EQ(*d.op, info.op);
        EXPECT_EQ(d.length, code.size());
        // The buffer holds exactly one instruction, so decoding must use all of it and never
        // report truncation.
        EXPECT_FALSE(d.truncated);
        switch (info.operands) {
            case OperandLayout::None: EXPECT_EQ(d.a, 0u); break;
            case OperandLayout::U8: EXPECT_EQ(d.a, 0x04u); break;
            case OperandLayout::U16: EXPECT_EQ(d.a, 0x0304u); break;
            case OperandLayout::U32: EXPECT_EQ(d.a, 0x01020304u); break;
            case OperandLayout::U16U8:
                EXPECT_EQ(d.a, 0x0304u);
                EXPECT_EQ(d.b, 0x7Fu);
                break;
        }
    }
}

TEST(Instructions, DisassemblyNamesConstantsAndMarksBadBytes) {
    std::vector<std::uint8_t> code;
    // LoadConst takes three bytes and CallBuiltin four, which gives the offsets 0000, 0003 and
    // 0007 in the listing.
    emit(code, Opcode::LoadConst, 0);
    emit(code, Opcode::CallBuiltin, 1, 1);
    // 0x08 lies outside every assigned range, so it is printed as a raw byte and decoding moves on
    // one byte.
    code.push_back(0x08);
    code.push_back(static_cast<std::uint8_t>(Opcode::Jump));
    // Jump gets a single operand byte, fewer than it needs, and is marked truncated.
    code.push_back(0x00);
    const std::vector<Constant> pool = {Constant::make_int(7), Constant::make_string("print")};
    // The comment after ';' shows the pool constant named by the first operand, for both LoadConst
    // and CallBuiltin.
    EXPECT_EQ(disassemble(code, &pool),
              "0000 LoadConst 0 ; 7\n"
              "0003 CallBuiltin 1 1 ; \"print\"\n"
              "0007 <byte 0x08>\n"
              "0008 Jump <truncated>\n");
}

}  // namespace
}  // namespace orlith::bytecode
