// Writes a BytecodeProgram as an ".olbc" image (all integers big-endian).
#include <algorithm>
#include <bit>

#include "bytecode/instruction.h"
#include "bytecode/program.h"

namespace orlith {
namespace {

// Appends big-endian fields to one growing byte vector; take hands the vector over once the image
// is complete.
class ImageWriter {
public:
    void u8(std::uint8_t v) { out_.push_back(v); }
    // Writes the low 16 bits only: 0x12345 becomes 23 45.
    void u16(std::uint64_t v) {
        u8(static_cast<std::uint8_t>(v >> 8));
        u8(static_cast<std::uint8_t>(v));
    }
    void u32(std::uint64_t v) {
        for (int shift = 24; shift >= 0; shift -= 8) u8(static_cast<std::uint8_t>(v >> shift));
    }
    void u64(std::uint64_t v) {
        for (int shift = 56; shift >= 0; shift -= 8) u8(static_cast<std::uint8_t>(v >> shift));
    }
    void bytes(const void* data, std::size_t n) {
        const auto* p = static_cast<const std::uint8_t*>(data);
        out_.insert(out_.end(), p, p + n);
    }
    // A 4-byte length (low 32 bits) followed by the bytes.
    void text(std::string_view s) {
        // Only the low 32 bits of the size go out, matching the reader's four-byte length field.
        u32(s.size());
        bytes(s.data(), s.size());
    }

    void constant(const Constant& c) {
        // The tag byte is the variant index, the numbering ImageReader::constant switches on.
        u8(static_cast<std::uint8_t>(c.tag()));
        switch (c.tag()) {
            case Constant::Tag::Int: u64(static_cast<std::uint64_t>(*c.as_int())); break;
            case Constant::Tag::Float: u64(std::bit_cast<std::uint64_t>(*c.as_float())); break;
            case Constant::Tag::String: text(*c.as_string()); break;
            case Constant::Tag::Bool: u8(*c.as_bool() ? 1 : 0); break;
            case Constant::Tag::Unit: break;
            case Constant::Tag::Function: {
                const FunctionProto& f = *c.as_function();
                text(f.name);
                u16(f.arity);
                u32(f.code.size());
                bytes(f.code.data(), f.code.size());
                break;
            }
            case Constant::Tag::StructDef: {
                const StructDefProto& s = *c.as_struct_def();
                text(s.name);
                u16(s.fields.size());
                for (const std::string& field : s.fields) text(field);
                break;
            }
        }
    }

    std::vector<std::uint8_t> take() { return std::move(out_); }

private:
    std::vector<std::uint8_t> out_;
};

// The highest version an instruction of `code` needs.
std::uint16_t code_version(std::span<const std::uint8_t> code) {
    std::uint16_t version = bytecode::kImageVersionFirst;
    // Unknown bytes advance by one and a truncated tail by what remains, so the walk ends exactly
    // at code.size().
    for (std::size_t offset = 0; offset < code.size();) {
        const bytecode::DecodedInstruction d = bytecode::decode_instruction(code, offset);
        if (d.op) version = std::max(version, bytecode::image_version_of(*d.op));
        offset += d.length;
    }
    return version;
}

}  // namespace

std::uint16_t BytecodeProgram::image_version() const {
    // Taken over the top-level code and each Function constant's code; other constants carry no
    // code. A single ForNext anywhere raises the result to 2.
    std::uint16_t version = code_version(code);
    for (const Constant& c : constants) {
        if (const FunctionProto* f = c.as_function()) version = std::max(version, code_version(f->code));
    }
    return version;
}

std::vector<std::uint8_t> BytecodeProgram::encode() const {
    ImageWriter w;
    // Field order matches what read_image checks: magic, version, reserved zero, entry, pool
    // count, constants, code length, code.
    w.bytes("OLBC", 4);
    w.u16(image_version());
    w.u16(0);
    // A program without main writes kImageNoEntry, which the reader maps back to an empty entry.
    w.u32(entry ? *entry : kImageNoEntry);
    w.u32(constants.size());
    for (const Constant& c : constants) w.constant(c);
    w.u32(code.size());
    w.bytes(code.data(), code.size());
    return w.take();
}

}  // namespace orlith
