/*
 * Tests BytecodeProgram's image format. It decodes the shared sample image into entry, constant
 * pool and top-level code, and encodes it back to the same bytes. It round-trips every constant
 * kind and probes the shortest valid image, fields the reader leaves unchecked, and the version
 * chosen from the code. Two case tables are each walked by one test, with the case label streamed
 * into every failure. kReaderCases pins the message for each truncated or malformed image.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "bytecode/program.h"
#include "sample_image.h"

namespace orlith {
namespace {

using Bytes = std::vector<std::uint8_t>;
using test::hex;
using test::kSampleImage;

TEST(BytecodeImage, SampleImageDecodesAndReencodesByteForByte) {
    const Bytes image = hex(kSampleImage);
    ASSERT_EQ(image.size(), 84u);
    auto decoded = BytecodeProgram::decode(image);
    ASSERT_TRUE(decoded) << decoded.error().display();
    const BytecodeProgram& p = decoded.value();
    // The entry, 1, is the index of the Function constant named main in the pool.
    EXPECT_EQ(p.entry, 1u);
    ASSERT_EQ(p.constants.size(), 4u);
    EXPECT_EQ(p.constants[0], Constant::make_string("main"));
    EXPECT_EQ(p.constants[1],
              Constant::make_function(FunctionProto{"main", hex("01 00 02 01 00 03 20 52 02 52"), 0}));
    EXPECT_EQ(p.constants[2], Constant::make_int(1));
    EXPECT_EQ(p.constants[3], Constant::make_int(2));
    EXPECT_EQ(p.code, hex("01 00 01 14 00 00 01 00 01 50 00 00"));
    // Encoding the decoded program gives back all 84 bytes, so nothing is lost or normalised in
    // this image.
    EXPECT_EQ(p.encode(), image);
}

TEST(BytecodeImage, EveryConstantKindRoundTrips) {
    BytecodeProgram p;
    // Extremes are included: the lowest Int, negative zero, NaN, a non-ASCII string, an empty
    // string and a struct with no fields. NaN is never equal to itself under plain ==, so the
    // equality below holds only if Constant does not compare floats that way.
    p.constants = {
        Constant::make_int(std::numeric_limits<std::int64_t>::min()),
        Constant::make_float(-0.0),
        Constant::make_float(std::nan("")),
        Constant::make_string("h\xC3\xA9llo"),
        Constant::make_string(""),
        Constant::make_bool(true),
        Constant::make_bool(false),
        Constant::make_unit(),
        Constant::make_function(FunctionProto{"f", {0x02, 0x52}, 3}),
        Constant::make_struct_def(StructDefProto{"Point", {"x", "y"}}),
        Constant::make_struct_def(StructDefProto{"Empty", {}}),
    };
    p.code = {0x02, 0x00};
    const Bytes image = p.encode();
    auto back = BytecodeProgram::decode(image);
    ASSERT_TRUE(back) << back.error().display();
    EXPECT_EQ(back.value(), p);
    EXPECT_FALSE(back.value().entry.has_value());
    // No entry is written as 0xFFFFFFFF.
    EXPECT_EQ(Bytes(image.begin() + 8, image.begin() + 12), hex("FF FF FF FF"));
}

TEST(BytecodeImage, ExactlySixteenBytesLackTheCodeSizeAndFourMoreMakeAnEmptyProgram) {
    // Sixteen bytes are the 12-byte header plus the pool count, which stops just before the code
    // size.
    Bytes image = hex("4F 4C 42 43 00 01 00 00 FF FF FF FF 00 00 00 00");
    auto r = BytecodeProgram::decode(image);
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error().message, "Truncated top-level code size");
    image.insert(image.end(), 4, 0);
    auto ok = BytecodeProgram::decode(image);
    ASSERT_TRUE(ok);
    // Four zero bytes give a code size of zero, and the result equals a default-built program.
    EXPECT_EQ(ok.value(), BytecodeProgram{});
}

TEST(BytecodeImage, AnyNonZeroBoolByteReadsTrueAndWritesBackAsOne) {
    const Bytes image = hex("4F 4C 42 43 00 01 00 00 FF FF FF FF 00 00 00 01 03 02 00 00 00 00");
    auto r = BytecodeProgram::decode(image);
    ASSERT_TRUE(r);
    EXPECT_EQ(r.value().constants[0], Constant::make_bool(true));
    // Byte 17 is the Bool value after the pool count and the tag byte; the 0x02 read as true comes
    // back as 0x01.
    EXPECT_EQ(r.value().encode()[17], 0x01);
}

TEST(BytecodeImage, BytesAfterTheCodeAreIgnoredAndTheReservedFieldIsNotChecked) {
    // The reserved bytes hold AB CD without complaint. The code size of one takes a single byte,
    // and the two bytes after it are ignored.
    auto r = BytecodeProgram::decode(hex("4F 4C 42 43 00 01 AB CD FF FF FF FF 00 00 00 00 00 00 00 01 00 99 99"));
    ASSERT_TRUE(r);
    EXPECT_EQ(r.value().code, Bytes{0x00});
}

// The version an image carries is the lowest that knows all its code: a
// counting loop or a walk (ForInit, ForNext) anywhere, the top level or a
// function, makes it 2, so that a machine of the first format refuses it
// before running anything; without them it stays 1, which such a machine
// runs. A byte 0x48 that is an operand is no ForInit.
struct VersionCase {
    const char* what;
    // Hexadecimal listing, read with test::hex.
    const char* top_level;      // hexadecimal code
    const char* function_code;  // hexadecimal code of a function constant
    // Version expected from image_version and in the header.
    std::uint16_t version;
};

const VersionCase kVersionCases[] = {
    {"no loop", "01 00 00 00", "02 52", 1},
    {"ForInit at the top level", "01 00 00 48 04 00", "02 52", 2},
    {"ForNext in a function", "00", "49 00 01 41 00 00 00 00 02 52", 2},
    {"0x48 and 0x49 as operands", "01 00 48 10 00 49 40 00 00 00 48 00", "51 00 48 01 52", 1},
    {"a byte that is no opcode", "48", "FF 01", 2},
    {"ForInit cut short", "00 48", "", 2},
};

TEST(BytecodeImage, TheVersionWrittenIsTheLowestThatKnowsEveryInstruction) {
    for (const VersionCase& c : kVersionCases) {
        BytecodeProgram p;
        // The Int constant occupies slot 0, so the function sits at slot 1 and its code is scanned
        // alongside the top level.
        p.constants = {Constant::make_int(7), Constant::make_function(FunctionProto{"f", hex(c.function_code), 0})};
        p.code = hex(c.top_level);
        EXPECT_EQ(p.image_version(), c.version) << c.what;
        const Bytes image = p.encode();
        // Bytes 4 and 5 hold the version; with versions below 256 the first is zero.
        EXPECT_EQ(Bytes(image.begin() + 4, image.begin() + 6), Bytes({0x00, static_cast<std::uint8_t>(c.version)}))
            << c.what;
        auto back = BytecodeProgram::decode(image);
        ASSERT_TRUE(back) << c.what << ": " << back.error().display();
        EXPECT_EQ(back.value(), p) << c.what;
        // Encoding again after decoding gives the same bytes, version included.
        EXPECT_EQ(back.value().encode(), image) << c.what;
    }
}

// Images of the first format that already hold the loop instructions (as
// written before the version told them apart) still load.
TEST(BytecodeImage, AFirstFormatImageWithLoopInstructionsStillLoads) {
    // The header says version 1 yet the code holds ForInit and ForNext. The image is accepted, and
    // image_version still reports 2 because it is worked out from the code, not read from the
    // header.
    auto r = BytecodeProgram::decode(hex("4F 4C 42 43 00 01 00 00 FF FF FF FF 00 00 00 00 00 00 00 05 48 00 49 00 00"));
    ASSERT_TRUE(r) << r.error().display();
    EXPECT_EQ(r.value().code, hex("48 00 49 00 00"));
    EXPECT_EQ(r.value().image_version(), 2);
}

struct ReaderCase {
    const char* what;
    const char* image;  // hexadecimal
    const char* message;
};

// Header: magic, version 1, reserved, no entry; then the constant count.
#define HDR "4F 4C 42 43 00 01 00 00 FF FF FF FF "

// Each image stops at its first fault. The bad magic with a bad version shows the magic is checked
// first, and counts of FF FF FF FF fail only when the data they promise is missing.
const ReaderCase kReaderCases[] = {
    {"empty", "", "Truncated bytecode header"},
    {"eleven bytes", "4F 4C 42 43 00 01 00 00 FF FF FF", "Truncated bytecode header"},
    {"bad magic", "4F 4C 42 44 00 01 00 00 FF FF FF FF 00 00 00 00 00 00 00 00",
     "Invalid bytecode magic signature; not a valid .olbc file"},
    {"bad magic before bad version", "58 58 58 58 00 02 00 00 FF FF FF FF",
     "Invalid bytecode magic signature; not a valid .olbc file"},
    {"version 0", "4F 4C 42 43 00 00 00 00 FF FF FF FF 00 00 00 00", "Unsupported bytecode version 0; expected 1 or 2"},
    {"version 3", "4F 4C 42 43 00 03 00 00 FF FF FF FF 00 00 00 00", "Unsupported bytecode version 3; expected 1 or 2"},
    {"no pool count", HDR, "Truncated constant pool count"},
    {"short pool count", HDR "00 00 00", "Truncated constant pool count"},
    {"count beyond constants", HDR "00 00 00 02 04", "Unexpected end of file while reading constant tag"},
    {"huge count", HDR "FF FF FF FF", "Unexpected end of file while reading constant tag"},
    {"unknown tag", HDR "00 00 00 01 07", "Unknown constant tag '0x07'"},
    {"unknown tag ab", HDR "00 00 00 01 AB", "Unknown constant tag '0xab'"},
    {"short int", HDR "00 00 00 01 00 00 00 00 00 00 00 00", "Truncated Int constant"},
    {"short float", HDR "00 00 00 01 01 3F F0", "Truncated Float constant"},
    {"string length", HDR "00 00 00 01 02 00 00 00", "Truncated String constant length"},
    {"string bytes", HDR "00 00 00 01 02 00 00 00 05 61 62", "Truncated String constant bytes"},
    {"huge string length", HDR "00 00 00 01 02 FF FF FF FF 61", "Truncated String constant bytes"},
    {"string utf8", HDR "00 00 00 01 02 00 00 00 02 61 FF",
     "Invalid UTF-8 string in constant pool: invalid utf-8 sequence of 1 bytes from index 1"},
    {"bool", HDR "00 00 00 01 03", "Truncated Bool constant"},
    {"function name length", HDR "00 00 00 01 05 00 00", "Truncated Function name length"},
    {"function name bytes", HDR "00 00 00 01 05 00 00 00 03 66", "Truncated Function name bytes"},
    {"function name utf8", HDR "00 00 00 01 05 00 00 00 02 66 C3",
     "Invalid UTF-8 function name in constant pool: incomplete utf-8 byte sequence from index 1"},
    {"function arity", HDR "00 00 00 01 05 00 00 00 01 66 00", "Truncated Function arity"},
    {"function code length", HDR "00 00 00 01 05 00 00 00 01 66 00 00 00 00",
     "Truncated Function code length"},
    {"function code bytes", HDR "00 00 00 01 05 00 00 00 01 66 00 00 00 00 00 03 52",
     "Truncated Function code bytes"},
    {"struct name length", HDR "00 00 00 01 06", "Truncated StructDef name length"},
    {"struct name bytes", HDR "00 00 00 01 06 00 00 00 01", "Truncated StructDef name bytes"},
    {"struct name utf8", HDR "00 00 00 01 06 00 00 00 01 80",
     "Invalid UTF-8 struct name in constant pool: invalid utf-8 sequence of 1 bytes from index 0"},
    {"struct field count", HDR "00 00 00 01 06 00 00 00 01 50 00", "Truncated StructDef field count"},
    {"struct field length", HDR "00 00 00 01 06 00 00 00 01 50 00 01 00 00",
     "Truncated StructDef field name length"},
    {"struct field bytes", HDR "00 00 00 01 06 00 00 00 01 50 00 01 00 00 00 02 78",
     "Truncated StructDef field name bytes"},
    {"struct field utf8", HDR "00 00 00 01 06 00 00 00 01 50 00 01 00 00 00 03 E2 82 41",
     "Invalid UTF-8 field name in constant pool: invalid utf-8 sequence of 2 bytes from index 0"},
    {"code size", HDR "00 00 00 00 00 00", "Truncated top-level code size"},
    {"code payload", HDR "00 00 00 00 00 00 00 03 00 00", "Truncated top-level bytecode payload"},
};

TEST(BytecodeImage, ReaderReportsTheFirstFaultWithItsMessage) {
    for (const ReaderCase& c : kReaderCases) {
        auto r = BytecodeProgram::decode(hex(c.image));
        ASSERT_FALSE(r) << c.what;
        EXPECT_EQ(r.error().message, c.message) << c.what;
        // display adds the prefix "Bytecode error: " to the bare message.
        EXPECT_EQ(r.error().display(), std::string("Bytecode error: ") + c.message) << c.what;
    }
}

}  // namespace
}  // namespace orlith
