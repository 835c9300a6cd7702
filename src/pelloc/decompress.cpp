#include <cstdio>
#include <cstring>
#include <new>

#include "checksum/adler32.h"
#include "pelloc/pelloc.h"
#include "platform/memory.h"

namespace orlith::pelloc {

namespace {

// The most output one payload byte can stand for: a flag byte and eight
// three-byte matches of 273 bytes give 2184 bytes from 25.
constexpr std::uint64_t kMaxOutputPerByte = 88;

std::uint64_t get_le(const unsigned char* p, int bytes) {
    std::uint64_t value = 0;
    for (int i = bytes - 1; i >= 0; --i) value = (value << 8) | p[i];
    return value;
}

std::string hex32(std::uint32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%08x", static_cast<unsigned>(value));
    return text;
}

std::string truncated(std::uint64_t expected, std::uint64_t found) {
    return "Truncated Pelloc container: expected " + std::to_string(expected) + " payload bytes, found " +
           std::to_string(found);
}

std::string too_large(std::uint64_t length) {
    return "Pelloc container too large: " + std::to_string(length) + " bytes";
}

// The most payload bytes one group takes: the flag byte and eight matches
// of three bytes.
constexpr std::uint64_t kMaxGroupBytes = 1 + 8 * 3;
// The most output one group produces.
constexpr std::size_t kMaxGroupOutput = 8 * kMaxMatch;
// Room past the end for a match copied in whole words, which may write up
// to a word beyond its last byte.
constexpr std::size_t kCopySlack = 16;

// Copies a match of `count` bytes from `distance` back in whole words where
// the source is far enough behind not to overlap what the same word writes.
// May write up to kCopySlack bytes past the match.
inline void copy_match(char* to, std::size_t distance, std::size_t count) {
    const char* from = to - distance;
    if (distance >= 16) {
        for (std::size_t i = 0; i < count; i += 16) std::memcpy(to + i, from + i, 16);
    } else if (distance >= 8) {
        for (std::size_t i = 0; i < count; i += 8) std::memcpy(to + i, from + i, 8);
    } else {
        // The match repeats a pattern shorter than a word: byte by byte.
        for (std::size_t i = 0; i < count; ++i) to[i] = from[i];
    }
}

Result<std::string> decode_stream(const unsigned char* p, std::uint64_t payload, std::uint64_t length) {
    if (length > kMaxUncompressed) return err(too_large(length));
    const std::uint64_t can_produce =
        payload > length / kMaxOutputPerByte ? length : payload * kMaxOutputPerByte;
    // Room for what the payload can produce, for the one match that may run
    // past `length` before the loop sees it, and for the words a match copy
    // writes past its end.
    std::string out;
    out.reserve(static_cast<std::size_t>(can_produce) + kMaxMatch + kCopySlack);
    platform::prefer_large_pages(out.data(), out.capacity());
    out.resize(static_cast<std::size_t>(can_produce) + kMaxMatch + kCopySlack);
    char* o = out.data();
    std::size_t produced = 0;
    std::uint64_t pos = 0;
    while (produced < length && pos < payload) {
        const unsigned flags = p[pos++];
        // When the whole group is in the payload and cannot reach `length`,
        // only the distances need checking.
        const bool roomy = payload - pos >= kMaxGroupBytes - 1 && length - produced >= kMaxGroupOutput;
        for (int bit = 0; bit < 8 && (roomy || produced < length); ++bit) {
            if ((flags & (1u << bit)) == 0) {
                if (!roomy && pos >= payload) return err("Pelloc decompression stream underflow reading literal");
                o[produced++] = static_cast<char>(p[pos++]);
                continue;
            }
            if (!roomy && payload - pos < 2) return err("Pelloc decompression stream underflow reading match token");
            const unsigned b0 = p[pos], b1 = p[pos + 1];
            pos += 2;
            std::size_t count = (b0 >> 4) + 3;
            if ((b0 >> 4) == 15) {
                if (!roomy && pos >= payload) {
                    return err("Pelloc decompression stream underflow reading extra match length");
                }
                count = 18 + p[pos++];
            }
            const std::size_t distance = (((b0 & 0xF) << 8) | b1) + 1;
            if (distance > produced) {
                return err("Invalid Pelloc match distance: " + std::to_string(distance) +
                           " (current buffer len: " + std::to_string(produced) + ")");
            }
            copy_match(o + produced, distance, count);
            produced += count;
        }
    }
    if (produced != length) {
        return err("Pelloc decompression size mismatch: expected " + std::to_string(length) + " bytes, produced " +
                   std::to_string(produced));
    }
    out.resize(produced);
    return out;
}

Result<std::string> decompress(std::string_view container) {
    const std::uint64_t size = container.size();
    if (size < kHeaderSize) {
        return err("Invalid Pelloc container: file size " + std::to_string(size) + " is smaller than header size " +
                   std::to_string(kHeaderSize));
    }
    const auto* p = reinterpret_cast<const unsigned char*>(container.data());
    if (!is_pelloc_archive(container)) return err("Invalid Pelloc container: unrecognized magic signature");
    if (p[3] != kVersion) {
        return err("Unsupported Pelloc container version: expected " + std::to_string(kVersion) + ", found " +
                   std::to_string(p[3]));
    }
    const unsigned flags = p[4];
    const std::uint64_t length = get_le(p + 6, 8);
    const std::uint64_t payload = get_le(p + 14, 8);
    const auto stored_check = static_cast<std::uint32_t>(get_le(p + 22, 4));
    const std::uint64_t available = size - kHeaderSize;
    if (available < payload) return err(truncated(payload, available));

    std::string out;
    if (flags & kFlagCompressed) {
        auto decoded = decode_stream(p + kHeaderSize, payload, length);
        if (!decoded) return decoded;
        out = std::move(decoded).value();
    } else {
        if (available < length) return err(truncated(length, available));
        out.assign(container.substr(kHeaderSize, static_cast<std::size_t>(length)));
    }
    if (flags & kFlagChecksum) {
        const std::uint32_t actual = checksum::adler32(out);
        if (actual != stored_check) {
            return err("Pelloc container integrity failure: checksum mismatch (expected " + hex32(stored_check) +
                       ", got " + hex32(actual) + ")");
        }
    }
    return out;
}

}  // namespace

Result<std::string> decompress_plc(std::string_view container) {
    try {
        return decompress(container);
    } catch (const std::bad_alloc&) {
        return err(too_large(container.size() >= kHeaderSize
                                 ? get_le(reinterpret_cast<const unsigned char*>(container.data()) + 6, 8)
                                 : 0));
    }
}

}  // namespace orlith::pelloc
