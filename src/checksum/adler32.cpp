#include "checksum/adler32.h"

#include <algorithm>
#include <cstddef>

namespace orlith::checksum {

namespace {
constexpr std::uint32_t kModulus = 65521;
// The most bytes whose sums cannot overflow 32 bits before reducing.
constexpr std::size_t kBlock = 5552;
}  // namespace

std::uint32_t adler32(std::string_view bytes) {
    std::uint32_t a = 1;
    std::uint32_t b = 0;
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    std::size_t left = bytes.size();
    while (left > 0) {
        const std::size_t n = std::min(left, kBlock);
        std::size_t i = 0;
        // Eight bytes at a time: b gains a eight times and each byte as often
        // as it is followed by sums, which adds to the same values the byte
        // by byte loop reaches without making each step wait for the last.
        for (; i + 8 <= n; i += 8) {
            const std::uint32_t p0 = p[i], p1 = p[i + 1], p2 = p[i + 2], p3 = p[i + 3];
            const std::uint32_t p4 = p[i + 4], p5 = p[i + 5], p6 = p[i + 6], p7 = p[i + 7];
            b += 8 * a + 8 * p0 + 7 * p1 + 6 * p2 + 5 * p3 + 4 * p4 + 3 * p5 + 2 * p6 + p7;
            a += p0 + p1 + p2 + p3 + p4 + p5 + p6 + p7;
        }
        for (; i < n; ++i) {
            a += p[i];
            b += a;
        }
        a %= kModulus;
        b %= kModulus;
        p += n;
        left -= n;
    }
    return (b << 16) | a;
}

}  // namespace orlith::checksum
