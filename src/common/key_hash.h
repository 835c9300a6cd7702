// What both engines' maps share about their hash indexes over the pair list.
#pragma once

#include <cstddef>
#include <cstdint>

namespace orlith::key_hash {

// Below this many pairs a scan is as quick as hashing, and small maps (the
// common case: struct-like literals, a few options) keep no index.
inline constexpr std::size_t kIndexFrom = 12;

// Spreads the bits of `x` over the whole word (the first half of
// MurmurHash3's 64-bit finaliser), so nearby keys land far apart.
constexpr std::uint64_t mix(std::uint64_t x) noexcept {
    x ^= x >> 33;
    x *= 0xff51afd7ed558ccdULL;
    x ^= x >> 33;
    return x;
}

}  // namespace orlith::key_hash
