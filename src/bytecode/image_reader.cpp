// Reads an ".olbc" image. The image is untrusted: every length and count is
// checked against what remains before anything is read or reserved.
#include <bit>

#include "bytecode/opcode.h"
#include "bytecode/program.h"
#include "platform/utf8.h"

namespace orlith {
namespace {

// Failures travel as the message alone; decode wraps the first one.
using Read = Result<void, std::string>;

// Cursor over the image bytes. The raw readers u8, be, take_text and take_bytes do no bounds
// checks, so each caller first asks has(n); text, constant and its helpers do that themselves and
// report failures as a Read message.
class ImageReader {
public:
    explicit ImageReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    std::size_t remaining() const { return bytes_.size() - pos_; }
    // Compares against remaining() rather than forming pos_ + n, so a huge n read from the file
    // cannot wrap around.
    bool has(std::size_t n) const { return remaining() >= n; }
    void seek(std::size_t pos) { pos_ = pos; }

    std::uint8_t u8() { return bytes_[pos_++]; }
    // Big-endian over n bytes: 00 00 01 02 with n = 4 gives 0x102, that is 258.
    std::uint64_t be(std::size_t n) {
        std::uint64_t v = 0;
        for (std::size_t i = 0; i < n; ++i) v = (v << 8) | bytes_[pos_++];
        return v;
    }
    std::string take_text(std::size_t n) {
        std::string s(reinterpret_cast<const char*>(bytes_.data() + pos_), n);
        pos_ += n;
        return s;
    }
    std::vector<std::uint8_t> take_bytes(std::size_t n) {
        std::vector<std::uint8_t> v(bytes_.begin() + static_cast<std::ptrdiff_t>(pos_),
                                    bytes_.begin() + static_cast<std::ptrdiff_t>(pos_ + n));
        pos_ += n;
        return v;
    }

    // A 4-byte length and that many bytes of UTF-8; `what` names the field
    // in the messages, `utf8_what` the field in the UTF-8 message.
    Read text(std::string& out, std::string_view what, std::string_view utf8_what) {
        if (!has(4)) return err("Truncated " + std::string(what) + " length");
        const std::uint64_t len = be(4);
        // len comes from the file and can be up to 4 GiB; it is checked against what remains
        // before the string is allocated.
        if (!has(len)) return err("Truncated " + std::string(what) + " bytes");
        out = take_text(static_cast<std::size_t>(len));
        // Validation runs on the copied text; utf8_what names the field, so a bad string reads
        // "Invalid UTF-8 string in constant pool: " followed by the fault.
        if (auto fault = utf8::fault(out)) {
            return err("Invalid UTF-8 " + std::string(utf8_what) + " in constant pool: " + *fault);
        }
        return Ok{};
    }

    Read constant(Constant& out) {
        if (!has(1)) return err("Unexpected end of file while reading constant tag");
        // The tag byte is the Constant variant index, the same numbering ImageWriter::constant
        // writes.
        const std::uint8_t tag = u8();
        switch (tag) {
            case 0:
                if (!has(8)) return err("Truncated Int constant");
                // The eight bytes are taken as two's complement, so FF FF FF FF FF FF FF FF reads
                // as -1.
                out = Constant::make_int(static_cast<std::int64_t>(be(8)));
                return Ok{};
            case 1:
                if (!has(8)) return err("Truncated Float constant");
                // The float keeps its exact bit pattern, NaN payloads included, which is what
                // Constant::operator== compares.
                out = Constant::make_float(std::bit_cast<double>(be(8)));
                return Ok{};
            case 2: {
                std::string s;
                if (auto r = text(s, "String constant", "string"); !r) return r;
                out = Constant::make_string(std::move(s));
                return Ok{};
            }
            case 3:
                if (!has(1)) return err("Truncated Bool constant");
                out = Constant::make_bool(u8() != 0);
                return Ok{};
            case 4: out = Constant::make_unit(); return Ok{};
            case 5: return function(out);
            case 6: return struct_def(out);
            default: {
                static constexpr char kHex[] = "0123456789abcdef";
                // Two lowercase hex digits: tag 0xAB yields the message "Unknown constant tag
                // '0xab'".
                std::string hex{kHex[tag >> 4], kHex[tag & 0xF]};
                return err("Unknown constant tag '0x" + hex + "'");
            }
        }
    }

private:
    Read function(Constant& out) {
        FunctionProto f;
        if (auto r = text(f.name, "Function name", "function name"); !r) return r;
        if (!has(2)) return err("Truncated Function arity");
        // Arity is two bytes on disk, so it is at most 65535.
        f.arity = static_cast<std::uint32_t>(be(2));
        if (!has(4)) return err("Truncated Function code length");
        const std::uint64_t len = be(4);
        if (!has(len)) return err("Truncated Function code bytes");
        f.code = take_bytes(static_cast<std::size_t>(len));
        out = Constant::make_function(std::move(f));
        return Ok{};
    }

    Read struct_def(Constant& out) {
        StructDefProto s;
        if (auto r = text(s.name, "StructDef name", "struct name"); !r) return r;
        if (!has(2)) return err("Truncated StructDef field count");
        // At most 65535 fields; the vector grows per field read, so a count larger than the data
        // fails on a truncated name instead of reserving memory.
        const std::uint64_t count = be(2);
        for (std::uint64_t i = 0; i < count; ++i) {
            std::string field;
            if (auto r = text(field, "StructDef field name", "field name"); !r) return r;
            s.fields.push_back(std::move(field));
        }
        out = Constant::make_struct_def(std::move(s));
        return Ok{};
    }

    std::span<const std::uint8_t> bytes_;
    std::size_t pos_ = 0;
};

Read read_image(ImageReader& r, BytecodeProgram& program) {
    // Twelve bytes cover magic 4, version 2, reserved 2 and entry 4; the entry is checked again
    // below together with the pool count.
    if (!r.has(12)) return err("Truncated bytecode header");
    if (r.take_text(4) != "OLBC") return err("Invalid bytecode magic signature; not a valid .olbc file");
    const std::uint64_t version = r.be(2);
    // Every format this machine knows runs: the later ones only add instructions.
    if (version < bytecode::kImageVersionFirst || version > bytecode::kImageVersionLoops) {
        return err("Unsupported bytecode version " + std::to_string(version) + "; expected " +
                   std::to_string(bytecode::kImageVersionFirst) + " or " +
                   std::to_string(bytecode::kImageVersionLoops));
    }
    r.be(2);  // reserved
    if (!r.has(4 + 4)) return err("Truncated constant pool count");
    const auto entry = static_cast<std::uint32_t>(r.be(4));
    // The all-ones index means no main, so entry stays empty; any other value is kept as read.
    if (entry != kImageNoEntry) program.entry = entry;
    const std::uint64_t count = r.be(4);
    // The count is not trusted to reserve memory: the pool grows as
    // constants are actually read.
    for (std::uint64_t i = 0; i < count; ++i) {
        Constant c;
        // The first failing constant ends the read with its message; decode then drops the partly
        // filled program.
        if (auto res = r.constant(c); !res) return res;
        program.constants.push_back(std::move(c));
    }
    if (!r.has(4)) return err("Truncated top-level code size");
    const std::uint64_t len = r.be(4);
    if (!r.has(len)) return err("Truncated top-level bytecode payload");
    // Bytes after the top-level code are not looked at.
    program.code = r.take_bytes(static_cast<std::size_t>(len));
    return Ok{};
}

}  // namespace

Result<BytecodeProgram, BytecodeError> BytecodeProgram::decode(std::span<const std::uint8_t> bytes) {
    ImageReader reader(bytes);
    BytecodeProgram program;
    // Only the message crosses from the reader; BytecodeError wraps it, and its display adds the
    // "Bytecode error: " prefix.
    if (auto r = read_image(reader, program); !r) return err(BytecodeError{r.error()});
    return program;
}

Result<BytecodeProgram, BytecodeError> BytecodeProgram::decode(std::string_view bytes) {
    // Views the characters as bytes without copying them, then decodes as for a byte span.
    return decode(std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
}

}  // namespace orlith
