// Opcodes of the machine, generated from opcodes.def, with constexpr queries
// for their names and operand layouts.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace orlith {

enum class Opcode : std::uint8_t {
#define ORLITH_OPCODE(name, byte, operands) name = byte,
#include "bytecode/opcodes.def"
#undef ORLITH_OPCODE
};

// What follows an opcode byte in the code (big-endian).
enum class OperandLayout : std::uint8_t {
    None,   // nothing
    U8,     // one byte
    U16,    // two bytes
    U32,    // four bytes
    U16U8,  // two bytes, then one byte
};

namespace bytecode {

struct OpcodeInfo {
    Opcode op;
    std::string_view name;
    OperandLayout operands;
};

inline constexpr std::array kOpcodes = {
#define ORLITH_OPCODE(name, byte, operands) OpcodeInfo{Opcode::name, #name, OperandLayout::operands},
#include "bytecode/opcodes.def"
#undef ORLITH_OPCODE
};

inline constexpr std::size_t kOpcodeCount = kOpcodes.size();

namespace detail {

// Byte to position in kOpcodes, or -1 for a byte that is not an opcode.
constexpr std::array<std::int16_t, 256> byte_table() {
    std::array<std::int16_t, 256> table{};
    table.fill(-1);
    for (std::size_t i = 0; i < kOpcodes.size(); ++i) {
        table[static_cast<std::uint8_t>(kOpcodes[i].op)] = static_cast<std::int16_t>(i);
    }
    return table;
}

inline constexpr std::array<std::int16_t, 256> kByteTable = byte_table();

}  // namespace detail

constexpr bool is_opcode(std::uint8_t byte) { return detail::kByteTable[byte] >= 0; }

constexpr std::optional<Opcode> opcode_from_byte(std::uint8_t byte) {
    if (!is_opcode(byte)) return std::nullopt;
    return static_cast<Opcode>(byte);
}

constexpr const OpcodeInfo& opcode_info(Opcode op) {
    return kOpcodes[static_cast<std::size_t>(detail::kByteTable[static_cast<std::uint8_t>(op)])];
}

constexpr std::string_view opcode_name(Opcode op) { return opcode_info(op).name; }
constexpr OperandLayout operand_layout(Opcode op) { return opcode_info(op).operands; }

// Bytes of operands that follow the opcode byte.
constexpr std::size_t operand_size(OperandLayout layout) {
    switch (layout) {
        case OperandLayout::None: return 0;
        case OperandLayout::U8: return 1;
        case OperandLayout::U16: return 2;
        case OperandLayout::U32: return 4;
        case OperandLayout::U16U8: return 3;
    }
    return 0;
}

// ForInit's operand: 1 to 3 are the argument count of a counting `range`
// loop; kForWalk walks a list or a text, whatever the iterable's static type.
// kForTextWalk, a walk over a text alone, is what images of the first
// format hold; the compiler no longer emits it.
inline constexpr std::uint8_t kForTextWalk = 0;
inline constexpr std::uint8_t kForWalk = 4;

// The image format versions. The first knows no counting loops and walks;
// an image whose code holds ForInit or ForNext carries kImageVersionLoops,
// so that a machine of the first format refuses it before running anything.
inline constexpr std::uint16_t kImageVersionFirst = 1;
inline constexpr std::uint16_t kImageVersionLoops = 2;

constexpr std::uint16_t image_version_of(Opcode op) {
    return op == Opcode::ForInit || op == Opcode::ForNext ? kImageVersionLoops : kImageVersionFirst;
}

}  // namespace bytecode
}  // namespace orlith
