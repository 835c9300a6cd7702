/*
 * Builds a PNG of an 0xAARRGGBB frame: pixels become RGBA rows, each led by filter byte 0; those
 * rows become a zlib stream of stored deflate blocks closed by an Adler-32 sum; that stream is the
 * one IDAT chunk between IHDR and IEND, each chunk sealed by crc32.
 */
#include "png.h"

#include <algorithm>
#include <array>

namespace orlith::test {
namespace {

std::uint32_t crc32(const std::string& bytes, std::size_t from) {
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    std::uint32_t c = 0xFFFFFFFFu;
    // Starting at `from` lets chunk leave out the length field, which PNG's CRC does not cover.
    for (std::size_t i = from; i < bytes.size(); ++i) c = table[(c ^ static_cast<std::uint8_t>(bytes[i])) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

void put32(std::string& out, std::uint32_t v) {
    // Big-endian, as PNG and zlib want: 13 becomes 00 00 00 0D.
    for (int shift : {24, 16, 8, 0}) out += static_cast<char>((v >> shift) & 0xFF);
}

void chunk(std::string& out, const char* type, const std::string& data) {
    put32(out, static_cast<std::uint32_t>(data.size()));
    const std::size_t start = out.size();
    out += type;
    out += data;
    put32(out, crc32(out, start));
}

}  // namespace

std::string encode_png(std::span<const std::uint32_t> pixels, std::uint32_t width, std::uint32_t height) {
    std::string raw;  // filter byte 0, then RGBA per pixel, per row
    raw.reserve(static_cast<std::size_t>(height) * (1 + 4 * std::size_t{width}));
    for (std::uint32_t y = 0; y < height; ++y) {
        raw += '\0';
        for (std::uint32_t x = 0; x < width; ++x) {
            // `pixels` must hold width times height entries; A moves from the top byte to last
            // place.
            const std::uint32_t p = pixels[static_cast<std::size_t>(y) * width + x];
            raw += static_cast<char>((p >> 16) & 0xFF);
            raw += static_cast<char>((p >> 8) & 0xFF);
            raw += static_cast<char>(p & 0xFF);
            raw += static_cast<char>(p >> 24);
        }
    }
    std::string z = "\x78\x01";  // deflate, no compression preset
    // A stored block holds at most 65535 bytes: 70000 raw bytes make a block of 65535, then a last
    // one of 4465. `pos == 0` still writes one empty last block when there are no rows.
    for (std::size_t pos = 0; pos < raw.size() || pos == 0; pos += 65535) {
        const std::size_t len = std::min<std::size_t>(65535, raw.size() - pos);
        const bool last = pos + len >= raw.size();
        z += static_cast<char>(last ? 1 : 0);
        z += static_cast<char>(len & 0xFF);
        z += static_cast<char>(len >> 8);
        // NLEN, the one's complement of LEN.
        z += static_cast<char>(~len & 0xFF);
        z += static_cast<char>((~len >> 8) & 0xFF);
        z.append(raw, pos, len);
        if (raw.empty()) break;
    }
    // Adler-32 of the uncompressed bytes, written big-endian after the blocks.
    std::uint32_t a = 1, b = 0;
    for (unsigned char c : raw) {
        a = (a + c) % 65521;
        b = (b + a) % 65521;
    }
    put32(z, (b << 16) | a);

    std::string png = "\x89PNG\r\n\x1a\n";
    std::string header;
    put32(header, width);
    put32(header, height);
    header += std::string("\x08\x06\x00\x00\x00", 5);  // 8-bit RGBA, no interlace
    chunk(png, "IHDR", header);
    chunk(png, "IDAT", z);
    chunk(png, "IEND", "");
    return png;
}

}  // namespace orlith::test
