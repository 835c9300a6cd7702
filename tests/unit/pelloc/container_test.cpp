/*
 * Checks the Pelloc container writer and reader byte for byte. Helpers build a container by hand,
 * read its header back and decode a compressed stream into readable tokens. With them, writer
 * tests pin exact output and reader tests feed crafted streams. Reader tests round-trip data,
 * decode random streams of every match shape and fix the exact text of each error. As the flag
 * tests show, flag bit 0 selects the compressed stream and bit 1 turns on the Adler-32 check.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "checksum/adler32.h"
#include "pelloc/pelloc.h"

using namespace orlith;

namespace {

std::string bytes(std::initializer_list<unsigned> values) {
    std::string s;
    for (unsigned v : values) s.push_back(static_cast<char>(v));
    return s;
}

std::string le(std::uint64_t value, int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
    return s;
}

// Layout: magic at offset 0; version, flags and method at 3, 4 and 5; length at 6; payload length
// at 14; checksum at 22; so the payload starts at 26.
std::string container(unsigned flags, unsigned method, std::uint64_t length, std::uint64_t payload_length,
                      std::uint32_t check, const std::string& payload, unsigned version = 1) {
    return "plc" + bytes({version, flags, method}) + le(length, 8) + le(payload_length, 8) + le(check, 4) + payload;
}

struct Header {
    unsigned flags, method;
    std::uint64_t length, payload;
    std::uint32_t check;
};

// get assembles n little-endian bytes from the highest down; the input must hold at least the 26
// header bytes.
Header header_of(const std::string& c) {
    auto get = [&](std::size_t at, int n) {
        std::uint64_t v = 0;
        for (int i = n - 1; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(c[at + i]);
        return v;
    };
    return Header{static_cast<unsigned char>(c[4]), static_cast<unsigned char>(c[5]), get(6, 8), get(14, 8),
                  static_cast<std::uint32_t>(get(22, 4))};
}

std::string random_bytes(std::size_t n, unsigned seed) {
    std::mt19937 rng(seed);
    std::string s(n, '\0');
    for (char& c : s) c = static_cast<char>(rng() & 0xFF);
    return s;
}

// The tokens of a compressed stream, read back for checking the writer:
// literals as their byte, matches as "distance/length".
std::vector<std::string> tokens_of(std::string_view stream) {
    std::vector<std::string> out;
    std::size_t pos = 0;
    while (pos < stream.size()) {
        const unsigned flags = static_cast<unsigned char>(stream[pos++]);
        // Each flag byte governs up to eight tokens, lowest bit first, and a set bit means a
        // match.
        for (int bit = 0; bit < 8 && pos < stream.size(); ++bit) {
            if (!(flags & (1u << bit))) {
                out.push_back(std::string(1, stream[pos++]));
                continue;
            }
            // The high nibble is length minus 3, and the low nibble with the second byte is
            // distance minus 1. Nibble 15 instead reads a third byte as length minus 18, e.g. F0
            // 00 FF is distance 1, length 273. The stream is assumed well formed.
            const unsigned b0 = static_cast<unsigned char>(stream[pos]), b1 = static_cast<unsigned char>(stream[pos + 1]);
            pos += 2;
            unsigned length = (b0 >> 4) + 3;
            if ((b0 >> 4) == 15) length = 18 + static_cast<unsigned char>(stream[pos++]);
            out.push_back(std::to_string((((b0 & 0xF) << 8) | b1) + 1) + "/" + std::to_string(length));
        }
    }
    return out;
}

// The Adler-32 of no bytes is 1, so empty input becomes just the header, stored with checksum flag
// 2.
TEST(PellocWrite, EmptyInputIsTheBareStoredHeader) {
    const std::string c = pelloc::compress_plc("");
    EXPECT_EQ(c, container(2, 0, 0, 0, 1, ""));
    EXPECT_EQ(c.size(), 26u);
    EXPECT_EQ(pelloc::decompress_plc(c).value(), "");
}

// Up to three bytes, or random bytes that do not compress, are stored: the payload is copied
// verbatim after the header and both lengths equal the input size.
TEST(PellocWrite, ShortAndIncompressibleInputIsStored) {
    for (const std::string& data : {std::string("a"), std::string("ab"), std::string("abc"), random_bytes(5000, 1)}) {
        const std::string c = pelloc::compress_plc(data);
        const Header h = header_of(c);
        EXPECT_EQ(h.flags, 2u);
        EXPECT_EQ(h.method, 0u);
        EXPECT_EQ(h.length, data.size());
        EXPECT_EQ(h.payload, data.size());
        EXPECT_EQ(c.substr(26), data);
        EXPECT_EQ(h.check, checksum::adler32(data));
    }
}

// Trace: literal a, a distance-1 match of the maximum 273, then 26 more; 1 + 273 + 26 = 300. Flag
// byte 0x06 marks tokens two and three as matches, and the last uses nibble 15 with extra byte 8
// (18 + 8). Eight payload bytes plus 26 make 34.
TEST(PellocWrite, ThreeHundredEqualBytes) {
    const std::string c = pelloc::compress_plc(std::string(300, 'a'));
    ASSERT_EQ(c.size(), 34u);
    EXPECT_EQ(c.substr(26), bytes({0x06, 0x61, 0xF0, 0x00, 0xFF, 0xF0, 0x00, 0x08}));
    const Header h = header_of(c);
    EXPECT_EQ(h.flags, 3u);
    EXPECT_EQ(h.method, 1u);
    EXPECT_EQ(h.length, 300u);
    EXPECT_EQ(h.payload, 8u);
    EXPECT_EQ(tokens_of(c.substr(26)), (std::vector<std::string>{"a", "1/273", "1/26"}));
}

// 0xE0 is nibble 14, length 17, the longest without an extra byte; 18 needs nibble 15 with extra
// 0, and 273 is the ceiling, with extra 255.
TEST(PellocWrite, MatchLengthEncodings) {
    // One literal, then a single match of the rest.
    EXPECT_EQ(pelloc::compress_plc(std::string(18, 'a')).substr(26), bytes({0x02, 'a', 0xE0, 0x00}));
    EXPECT_EQ(pelloc::compress_plc(std::string(19, 'a')).substr(26), bytes({0x02, 'a', 0xF0, 0x00, 0x00}));
    EXPECT_EQ(pelloc::compress_plc(std::string(274, 'a')).substr(26), bytes({0x02, 'a', 0xF0, 0x00, 0xFF}));
}

// The second copy begins exactly 4096 bytes after the first, so the token starting at output
// position 4096 must reach back across the whole window.
TEST(PellocWrite, WindowReachesExactly4096Back) {
    const std::string r = random_bytes(4096, 7);
    const std::string c = pelloc::compress_plc(r + r);
    ASSERT_EQ(header_of(c).flags, 3u);
    const auto tokens = tokens_of(c.substr(26));
    std::size_t produced = 0;
    for (const std::string& t : tokens) {
        if (produced == 4096) {
            EXPECT_EQ(t, "4096/273");
            break;
        }
        produced += t.size() == 1 ? 1 : std::stoul(t.substr(t.find('/') + 1));
    }
    // Distance 4096 and length 273 encode as D = 4095 (low nibble 0xF, second
    // byte 0xFF) with nibble 15 and the extra length 255.
    EXPECT_NE(c.find(bytes({0xFF, 0xFF, 0xFF})), std::string::npos);

    // At 4097 bytes back the repeat is out of reach, and the random data comes out stored.
    const std::string far = random_bytes(4097, 7);
    EXPECT_EQ(header_of(pelloc::compress_plc(far + far)).flags, 2u);
}

// Sizes 4095 to 4097 sit on the window edge. Each is tried as a run of one byte, a text prefix and
// random data, along with empty input.
TEST(PellocRead, RoundTrips) {
    std::string text;
    while (text.size() < 70 * 1024) text += "fn main() -> Int:\n    print(\"line " + std::to_string(text.size()) + "\")\n";
    std::vector<std::string> inputs = {text, random_bytes(70 * 1024, 3)};
    for (std::size_t n : {0, 1, 2, 3, 4095, 4096, 4097}) {
        inputs.push_back(std::string(n, 'z'));
        inputs.push_back(text.substr(0, n));
        inputs.push_back(random_bytes(n, static_cast<unsigned>(n)));
    }
    for (const std::string& data : inputs) {
        const std::string c = pelloc::compress_plc(data);
        const auto back = pelloc::decompress_plc(c);
        ASSERT_TRUE(back.ok()) << data.size() << ": " << back.error();
        EXPECT_EQ(back.value(), data) << data.size();
    }
    // The text must shrink below a third of its size, so a writer that only stored could not pass
    // on round-trips alone.
    EXPECT_LT(pelloc::compress_plc(text).size(), text.size() / 3);
}

// A stream of random tokens: literals and matches of every encodable length
// and of distances near and far, short ones repeating patterns shorter than
// a word. `expected` gets the bytes the stream stands for, decoded one byte
// at a time.
std::string random_stream(std::size_t tokens, unsigned seed, std::string& expected) {
    std::mt19937 rng(seed);
    std::string stream;
    expected.clear();
    while (tokens > 0) {
        // The flag byte is reserved first and patched once its up to eight tokens are known.
        const std::size_t flag_at = stream.size();
        stream.push_back('\0');
        unsigned flags = 0;
        for (int bit = 0; bit < 8 && tokens > 0; ++bit, --tokens) {
            // The first token is always a literal because a match needs earlier output; after
            // that, one token in three is a literal.
            if (expected.empty() || rng() % 3 == 0) {
                const char c = static_cast<char>(rng() & 0xFF);
                stream.push_back(c);
                expected.push_back(c);
                continue;
            }
            flags |= 1u << bit;
            // Distance never exceeds the output so far or the 4096 window. Half the time it is at
            // most 20, often shorter than the count, so copies overlap their own output.
            const std::size_t reach = std::min<std::size_t>(expected.size(), 4096);
            const std::size_t distance = rng() % 2 ? 1 + rng() % std::min<std::size_t>(reach, 20) : 1 + rng() % reach;
            // One match in four uses the three-byte form, with lengths 18 to 273; the rest use 3
            // to 17.
            const std::size_t count = rng() % 4 == 0 ? 18 + rng() % 256 : 3 + rng() % 15;
            const std::size_t code = distance - 1;
            if (count >= 18) {
                stream += bytes({static_cast<unsigned>(0xF0 | (code >> 8)), static_cast<unsigned>(code & 0xFF),
                                 static_cast<unsigned>(count - 18)});
            } else {
                stream += bytes({static_cast<unsigned>(((count - 3) << 4) | (code >> 8)),
                                 static_cast<unsigned>(code & 0xFF)});
            }
            // Copying byte by byte reproduces overlap: after x, distance 1 with count 4 appends
            // xxxx.
            for (std::size_t i = 0; i < count; ++i) expected.push_back(expected[expected.size() - distance]);
        }
        stream[flag_at] = static_cast<char>(flags);
    }
    return stream;
}

TEST(PellocRead, EveryMatchShapeDecodes) {
    // 7, 8 and 9 tokens straddle one flag group, leaving the last group partial, full or holding a
    // single token.
    for (const std::size_t tokens : {1u, 7u, 8u, 9u, 100u, 5000u, 40000u}) {
        for (unsigned seed = 1; seed <= 5; ++seed) {
            std::string expected;
            const std::string stream = random_stream(tokens, seed, expected);
            const std::string c = container(3, 1, expected.size(), stream.size(), checksum::adler32(expected), stream);
            const auto back = pelloc::decompress_plc(c);
            ASSERT_TRUE(back.ok()) << tokens << " " << seed << ": " << back.error();
            EXPECT_EQ(back.value(), expected) << tokens << " " << seed;
        }
    }
}

TEST(PellocRead, AFaultFarIntoALongStreamIsFound) {
    std::string expected;
    std::string stream = random_stream(20000, 9, expected);
    // A match reaching back before the start, with much of the stream after it.
    const std::string bad = bytes({0x01, 0x0F, 0xFF}) + stream;
    // Prefix trace: flag 0x01 makes the first token a match. 0x0F has nibble 0, so length 3, and
    // with 0xFF forms code 0xFFF, distance 4096, while nothing has been output yet.
    const std::string c = container(3, 1, expected.size() + 3, bad.size(), 0, bad);
    EXPECT_EQ(pelloc::decompress_plc(c).error(), "Invalid Pelloc match distance: 4096 (current buffer len: 0)");
    // The same stream claiming more bytes than it holds.
    const std::string longer = container(1, 1, expected.size() + 1, stream.size(), 0, stream);
    // Flags 1 turn off the checksum, so the zero check is irrelevant; the stream decodes fully and
    // falls one byte short of the claimed length.
    EXPECT_EQ(pelloc::decompress_plc(longer).error(), "Pelloc decompression size mismatch: expected " +
                                                          std::to_string(expected.size() + 1) + " bytes, produced " +
                                                          std::to_string(expected.size()));
}

TEST(PellocRead, Messages) {
    struct Case {
        std::string input;
        const char* message;
    };
    // Underflow cases promise more output than the stream holds: 0x00 then a lacks the group's
    // second literal, and 0x02, a, F0 00 lacks the third byte that nibble 15 needs. Size mismatch
    // goes both ways. A literal plus a length-3 match makes 4 where 3 were promised, while eight
    // literals ending at a flag-group boundary stop at 8 of 10. A 2^40 length is too large only
    // when compressed; stored data is first found truncated.
    const Case cases[] = {
        {std::string(25, 'p'), "Invalid Pelloc container: file size 25 is smaller than header size 26"},
        {"", "Invalid Pelloc container: file size 0 is smaller than header size 26"},
        {"plx" + std::string(23, '\0'), "Invalid Pelloc container: unrecognized magic signature"},
        {container(2, 0, 0, 0, 1, "", 2), "Unsupported Pelloc container version: expected 1, found 2"},
        {container(3, 1, 10, 10, 0, "12345"), "Truncated Pelloc container: expected 10 payload bytes, found 5"},
        {container(3, 1, 2, 2, 0, bytes({0x00, 'a'})), "Pelloc decompression stream underflow reading literal"},
        {container(3, 1, 5, 2, 0, bytes({0x01, 0x00})), "Pelloc decompression stream underflow reading match token"},
        {container(3, 1, 30, 4, 0, bytes({0x02, 'a', 0xF0, 0x00})),
         "Pelloc decompression stream underflow reading extra match length"},
        {container(3, 1, 3, 3, 0, bytes({0x01, 0x00, 0x00})), "Invalid Pelloc match distance: 1 (current buffer len: 0)"},
        {container(3, 1, 9, 5, 0, bytes({0x06, 'a', 0x00, 0x01, 0x50})),
         "Invalid Pelloc match distance: 2 (current buffer len: 1)"},
        {container(3, 1, 3, 4, 0, bytes({0x02, 'a', 0x00, 0x00})),
         "Pelloc decompression size mismatch: expected 3 bytes, produced 4"},
        {container(3, 1, 10, 9, 0, bytes({0x00}) + "abcdefgh"),
         "Pelloc decompression size mismatch: expected 10 bytes, produced 8"},
        {container(2, 0, 10, 0, 0, "abc"), "Truncated Pelloc container: expected 10 payload bytes, found 3"},
        {container(2, 0, 3, 3, 1, "abc"),
         "Pelloc container integrity failure: checksum mismatch (expected 0x00000001, got 0x024d0127)"},
        {container(3, 1, std::uint64_t{1} << 40, 0, 0, ""), "Pelloc container too large: 1099511627776 bytes"},
        {container(2, 0, std::uint64_t{1} << 40, 0, 0, ""),
         "Truncated Pelloc container: expected 1099511627776 payload bytes, found 0"},
        {container(3, 1, 1, UINT64_MAX, 0, ""), "Truncated Pelloc container: expected 18446744073709551615 payload bytes, found 0"},
    };
    for (const Case& c : cases) {
        const auto result = pelloc::decompress_plc(c.input);
        ASSERT_FALSE(result.ok()) << c.message;
        EXPECT_EQ(result.error(), c.message);
    }
}

// Bit 0 of the flags, not the method byte, decides decoding; bit 1 decides whether the checksum is
// compared.
TEST(PellocRead, FlagsDecideDecodingAndChecking) {
    const std::string stream = bytes({0x02, 'a', 0x00, 0x00});  // "aaaa"
    const std::uint32_t check = checksum::adler32("aaaa");
    // Compressed flag with a stored method byte: the flags win.
    EXPECT_EQ(pelloc::decompress_plc(container(3, 0, 4, 4, check, stream)).value(), "aaaa");
    // Without the checksum flag nothing is verified.
    EXPECT_EQ(pelloc::decompress_plc(container(1, 1, 4, 4, 12345, stream)).value(), "aaaa");
    EXPECT_EQ(pelloc::decompress_plc(container(0, 0, 3, 3, 0, "abc")).value(), "abc");
    // Bytes after the payload are ignored, for both kinds.
    EXPECT_EQ(pelloc::decompress_plc(container(3, 1, 4, 4, check, stream + "junk")).value(), "aaaa");
    // Stored data reads exactly the uncompressed length, so the trailing def is ignored.
    EXPECT_EQ(pelloc::decompress_plc(container(2, 0, 3, 3, checksum::adler32("abc"), "abcdef")).value(), "abc");
    // A stored payload is the uncompressed length's bytes whatever the payload length says.
    EXPECT_EQ(pelloc::decompress_plc(container(2, 0, 3, 0, checksum::adler32("abc"), "abc")).value(), "abc");
}

// Only the first three bytes are compared, case-sensitively; shorter input never matches.
TEST(PellocRead, MagicTest) {
    EXPECT_FALSE(pelloc::is_pelloc_archive(""));
    EXPECT_FALSE(pelloc::is_pelloc_archive("pl"));
    EXPECT_TRUE(pelloc::is_pelloc_archive("plc"));
    EXPECT_TRUE(pelloc::is_pelloc_archive("plcXYZ"));
    EXPECT_FALSE(pelloc::is_pelloc_archive("PLC"));
}

}  // namespace
