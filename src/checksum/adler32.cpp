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
        for (std::size_t i = 0; i < n; ++i) {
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
