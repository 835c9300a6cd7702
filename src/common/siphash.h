// SipHash (Aumasson and Bernstein), a keyed hash of byte strings: without
// the 128-bit key nobody can choose texts that share a hash, so a hash
// table keyed by text that came from outside the program stays O(1) per
// operation whatever the text. `hash` is SipHash-1-3, one compression round
// per 8 bytes and three at the end, the variant CPython and Rust hash their
// texts with; the round counts are parameters so that the reference
// vectors of SipHash-2-4 check the same code.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace orlith::siphash {

struct Key {
    std::uint64_t k0 = 0;
    std::uint64_t k1 = 0;
};

namespace detail {

[[gnu::always_inline]] inline std::uint64_t rotl(std::uint64_t x, int b) noexcept {
    return (x << b) | (x >> (64 - b));
}

struct State {
    std::uint64_t v0, v1, v2, v3;

    [[gnu::always_inline]] void round() noexcept {
        v0 += v1;
        v1 = rotl(v1, 13);
        v1 ^= v0;
        v0 = rotl(v0, 32);
        v2 += v3;
        v3 = rotl(v3, 16);
        v3 ^= v2;
        v0 += v3;
        v3 = rotl(v3, 21);
        v3 ^= v0;
        v2 += v1;
        v1 = rotl(v1, 17);
        v1 ^= v2;
        v2 = rotl(v2, 32);
    }
};

// Eight bytes read as a little-endian word on any host.
[[gnu::always_inline]] inline std::uint64_t load_le(const unsigned char* p) noexcept {
    std::uint64_t w;
    std::memcpy(&w, p, sizeof w);
    if constexpr (std::endian::native == std::endian::big) w = __builtin_bswap64(w);
    return w;
}

}  // namespace detail

// SipHash-c-d of the `size` bytes at `data` under `key`.
template <int kCompression, int kFinal>
std::uint64_t sip(const Key& key, const void* data, std::size_t size) noexcept {
    const auto* p = static_cast<const unsigned char*>(data);
    detail::State s{key.k0 ^ 0x736f6d6570736575ULL, key.k1 ^ 0x646f72616e646f6dULL,
                    key.k0 ^ 0x6c7967656e657261ULL, key.k1 ^ 0x7465646279746573ULL};
    const unsigned char* const end = p + (size & ~std::size_t{7});
    for (; p != end; p += 8) {
        const std::uint64_t m = detail::load_le(p);
        s.v3 ^= m;
        for (int i = 0; i < kCompression; ++i) s.round();
        s.v0 ^= m;
    }
    // The last 0-7 bytes, with the length's low byte on top.
    std::uint64_t last = static_cast<std::uint64_t>(size) << 56;
    switch (size & 7) {
        case 7:
            last |= std::uint64_t{p[6]} << 48;
            [[fallthrough]];
        case 6:
            last |= std::uint64_t{p[5]} << 40;
            [[fallthrough]];
        case 5:
            last |= std::uint64_t{p[4]} << 32;
            [[fallthrough]];
        case 4:
            last |= std::uint64_t{p[3]} << 24;
            [[fallthrough]];
        case 3:
            last |= std::uint64_t{p[2]} << 16;
            [[fallthrough]];
        case 2:
            last |= std::uint64_t{p[1]} << 8;
            [[fallthrough]];
        case 1:
            last |= std::uint64_t{p[0]};
            break;
        default:
            break;
    }
    s.v3 ^= last;
    for (int i = 0; i < kCompression; ++i) s.round();
    s.v0 ^= last;
    s.v2 ^= 0xff;
    for (int i = 0; i < kFinal; ++i) s.round();
    return s.v0 ^ s.v1 ^ s.v2 ^ s.v3;
}

// SipHash-1-3: the hash of texts.
inline std::uint64_t hash(const Key& key, const void* data, std::size_t size) noexcept {
    return sip<1, 3>(key, data, size);
}

}  // namespace orlith::siphash
