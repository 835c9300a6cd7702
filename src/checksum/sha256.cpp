/*
 * Computes SHA-256 digests. digest_hex pads the input and drives a block compression function:
 * either the portable round code or, on x86 processors that report the SHA extensions, code built
 * on those instructions. best_compress probes the processor once and keeps its choice for
 * sha256_hex, while the sha256_engines functions call each engine directly. Both engines take and
 * leave the eight state words in the same order, so digest_hex can pass either one and read the
 * result the same way.
 */
#include "checksum/sha256.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#include <immintrin.h>
// Defined only on x86 builds; it gates the instruction engine and the processor probe, so other
// builds have compress_portable alone.
#define ORLITH_SHA256_X86 1
#endif

namespace orlith::checksum {

namespace {

// One constant per round, indexed by round number in both engines; the instruction engine reads
// four at a time from kRound[4 * g].
constexpr std::array<std::uint32_t, 64> kRound = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2,
};

// digest_hex copies this for each call, so digests share no state.
constexpr std::array<std::uint32_t, 8> kInitial = {
    0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a, 0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19,
};

// Callers pass only counts from 2 to 25, so neither shift reaches 32, which would be undefined for
// a 32-bit value.
constexpr std::uint32_t rotr(std::uint32_t x, int n) { return (x >> n) | (x << (32 - n)); }

// Big-endian whatever the host's byte order: bytes 01 02 03 04 give 0x01020304.
inline std::uint32_t load_be32(const unsigned char* p) {
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

// One round; the caller rotates the roles of the eight working variables
// instead of moving their values.
#define ORLITH_SHA256_ROUND(a, b, c, d, e, f, g, h, i)                                    \
    do {                                                                                   \
        const std::uint32_t t1 = h + (rotr(e, 6) ^ rotr(e, 11) ^ rotr(e, 25)) +            \
                                 ((e & f) ^ (~e & g)) + kRound[i] + w[i];                  \
        const std::uint32_t t2 = (rotr(a, 2) ^ rotr(a, 13) ^ rotr(a, 22)) +                \
                                 ((a & b) ^ (a & c) ^ (b & c));                            \
        d += t1;                                                                           \
        h = t1 + t2;                                                                       \
    } while (0)

// The first 16 schedule words come from the block, and the other 48 are derived from earlier ones;
// after 64 rounds the working variables are added into the state.
void compress_block(std::uint32_t* state, const unsigned char* block) {
    std::uint32_t w[64];
    for (int i = 0; i < 16; ++i) w[i] = load_be32(block + 4 * i);
    for (int i = 16; i < 64; ++i) {
        const std::uint32_t s0 = rotr(w[i - 15], 7) ^ rotr(w[i - 15], 18) ^ (w[i - 15] >> 3);
        const std::uint32_t s1 = rotr(w[i - 2], 17) ^ rotr(w[i - 2], 19) ^ (w[i - 2] >> 10);
        w[i] = w[i - 16] + s0 + w[i - 7] + s1;
    }
    std::uint32_t a = state[0], b = state[1], c = state[2], d = state[3];
    std::uint32_t e = state[4], f = state[5], g = state[6], h = state[7];
    // Each round moves every role by one place, so after eight rounds the names a to h mean again
    // what they did before, and the pass can repeat.
    for (int i = 0; i < 64; i += 8) {
        ORLITH_SHA256_ROUND(a, b, c, d, e, f, g, h, i);
        ORLITH_SHA256_ROUND(h, a, b, c, d, e, f, g, i + 1);
        ORLITH_SHA256_ROUND(g, h, a, b, c, d, e, f, i + 2);
        ORLITH_SHA256_ROUND(f, g, h, a, b, c, d, e, i + 3);
        ORLITH_SHA256_ROUND(e, f, g, h, a, b, c, d, i + 4);
        ORLITH_SHA256_ROUND(d, e, f, g, h, a, b, c, i + 5);
        ORLITH_SHA256_ROUND(c, d, e, f, g, h, a, b, i + 6);
        ORLITH_SHA256_ROUND(b, c, d, e, f, g, h, a, i + 7);
    }
    // Adding to the starting state instead of replacing it chains one block to the next.
    state[0] += a, state[1] += b, state[2] += c, state[3] += d;
    state[4] += e, state[5] += f, state[6] += g, state[7] += h;
}

#undef ORLITH_SHA256_ROUND

// Compresses `blocks` 64-byte blocks from `data` into `state`.
using CompressFn = void (*)(std::uint32_t* state, const unsigned char* data, std::size_t blocks);

// Zero blocks leave the state untouched, which digest_hex relies on for inputs shorter than 64
// bytes.
void compress_portable(std::uint32_t* state, const unsigned char* data, std::size_t blocks) {
    for (; blocks > 0; --blocks, data += 64) compress_block(state, data);
}

#ifdef ORLITH_SHA256_X86
// The same with the processor's SHA-256 instructions, four rounds per pair
// of sha256rnds2. The instructions keep the state as the words ABEF and
// CDGH, and extend the message schedule four words at a time in the
// registers `msg[0..3]`, which hold words 4k to 4k+3 in turn.
__attribute__((target("sha,sse4.1,ssse3"))) void compress_sha_ni(std::uint32_t* state, const unsigned char* data,
                                                                  std::size_t blocks) {
    const __m128i byte_swap = _mm_set_epi64x(0x0c0d0e0f08090a0bLL, 0x0405060700010203LL);
    // The two loads and the shuffles below rearrange the state into the ABEF and CDGH pairs; the
    // shuffles after the loop undo this, so the state keeps the order compress_portable uses.
    __m128i dcba = _mm_loadu_si128(reinterpret_cast<const __m128i*>(state));
    __m128i hgfe = _mm_loadu_si128(reinterpret_cast<const __m128i*>(state + 4));
    const __m128i cdab = _mm_shuffle_epi32(dcba, 0xB1);
    const __m128i efgh = _mm_shuffle_epi32(hgfe, 0x1B);
    __m128i abef = _mm_alignr_epi8(cdab, efgh, 8);
    __m128i cdgh = _mm_blend_epi16(efgh, cdab, 0xF0);

    for (; blocks > 0; --blocks, data += 64) {
        // Added back after the rounds, the same chaining compress_portable does.
        const __m128i abef_before = abef;
        const __m128i cdgh_before = cdgh;
        __m128i msg[4];
#pragma GCC unroll 16
        // Pass g runs rounds 4g to 4g+3: the first sha256rnds2 uses the low two words, and after
        // the shuffle moves the upper two down, the second uses those.
        for (int g = 0; g < 16; ++g) {
            __m128i& now = msg[g % 4];
            // Passes 0 to 3 read their words from the block; later passes use words finished in an
            // earlier pass.
            if (g < 4) {
                now = _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(data + 16 * g)), byte_swap);
            }
            __m128i words = _mm_add_epi32(now, _mm_loadu_si128(reinterpret_cast<const __m128i*>(&kRound[4 * g])));
            cdgh = _mm_sha256rnds2_epu32(cdgh, abef, words);
            // Finishes the words of pass g+1. The alignr takes words 4g-3 to 4g from the previous
            // register and this one as the w[i-7] terms. Pass 14 finishes pass 15, the last, so
            // pass 15 computes nothing.
            if (g >= 3 && g < 15) {
                __m128i& next = msg[(g + 1) % 4];
                next = _mm_add_epi32(next, _mm_alignr_epi8(now, msg[(g + 3) % 4], 4));
                next = _mm_sha256msg2_epu32(next, now);
            }
            words = _mm_shuffle_epi32(words, 0x0E);
            abef = _mm_sha256rnds2_epu32(abef, cdgh, words);
            // Starts pass g+3 in the register that pass g-1 no longer needs. At g = 0 that
            // register is not loaded yet, and g = 12 starts pass 15, the last one.
            if (g >= 1 && g < 13) msg[(g + 3) % 4] = _mm_sha256msg1_epu32(msg[(g + 3) % 4], now);
        }
        abef = _mm_add_epi32(abef, abef_before);
        cdgh = _mm_add_epi32(cdgh, cdgh_before);
    }

    // Back to words A to H in memory order.
    const __m128i feba = _mm_shuffle_epi32(abef, 0x1B);
    const __m128i dchg = _mm_shuffle_epi32(cdgh, 0xB1);
    dcba = _mm_blend_epi16(feba, dchg, 0xF0);
    hgfe = _mm_alignr_epi8(dchg, feba, 8);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(state), dcba);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(state + 4), hgfe);
}

// Whether this processor has the SHA extensions and the SSE4.1 shuffles
// the code above uses.
bool has_sha_ni() {
    unsigned a, b, c, d;
    // Fails when the processor lacks the leaf; the instruction engine is then not used.
    if (!__get_cpuid(1, &a, &b, &c, &d)) return false;
    const bool sse = (c & bit_SSSE3) && (c & bit_SSE4_1);
    if (!__get_cpuid_count(7, 0, &a, &b, &c, &d)) return false;
    return sse && (b & bit_SHA);
}
#endif

// nullptr on non-x86 builds or when the probe fails.
CompressFn processor_compress() {
#ifdef ORLITH_SHA256_X86
    if (has_sha_ni()) return compress_sha_ni;
#endif
    return nullptr;
}

// The fastest compression this processor runs, chosen once.
CompressFn best_compress() {
    // A function-local static is initialised once, even under concurrent first calls, so the probe
    // runs once per process.
    static const CompressFn chosen = [] {
        const CompressFn processor = processor_compress();
        return processor ? processor : compress_portable;
    }();
    return chosen;
}

std::string digest_hex(std::string_view bytes, CompressFn compress) {
    std::array<std::uint32_t, 8> state = kInitial;
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t n = bytes.size();
    // Whole blocks straight from the input; only the tail is copied to be padded.
    const std::size_t whole = n / 64;
    compress(state.data(), data, whole);

    // Two blocks' room because the 0x80 byte and the 8-byte length may not fit after the tail; the
    // initialiser zero-fills the padding.
    unsigned char tail[128] = {};
    const std::size_t rest = n - whole * 64;
    if (rest > 0) std::memcpy(tail, data + whole * 64, rest);
    tail[rest] = 0x80;
    // For 100 bytes, whole is 1 and rest is 36: 0x80 goes to tail[36], the bit length 800 fills
    // tail[56..63], and one block is compressed. With rest 60 the length would not fit, so two
    // blocks are used. Empty input gives one block of 0x80 and zeros.
    const std::size_t tail_len = rest < 56 ? 64 : 128;
    const std::uint64_t bits = static_cast<std::uint64_t>(n) * 8;
    for (int i = 0; i < 8; ++i) tail[tail_len - 1 - i] = static_cast<unsigned char>(bits >> (8 * i));
    compress(state.data(), tail, tail_len / 64);

    static constexpr char kHex[] = "0123456789abcdef";
    std::string out(64, '0');
    // The highest nibble of each word comes first (k = 0 shifts by 28), giving the big-endian
    // digest in lower case.
    for (int i = 0; i < 8; ++i) {
        for (int k = 0; k < 8; ++k) out[8 * i + k] = kHex[(state[i] >> (28 - 4 * k)) & 0xF];
    }
    return out;
}

}  // namespace

// Every call in a run uses the same engine.
std::string sha256_hex(std::string_view bytes) { return digest_hex(bytes, best_compress()); }

namespace sha256_engines {

std::string portable_hex(std::string_view bytes) { return digest_hex(bytes, compress_portable); }

// Probes on each call and gives nullopt instead of falling back, so a test knows which engine ran.
std::optional<std::string> processor_hex(std::string_view bytes) {
    const CompressFn processor = processor_compress();
    if (!processor) return std::nullopt;
    return digest_hex(bytes, processor);
}

}  // namespace sha256_engines

}  // namespace orlith::checksum
