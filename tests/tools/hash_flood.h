// Texts that all share one value of the C++ library's std::hash<std::string>
// (libstdc++'s _Hash_bytes: MurmurHash2-64A with the fixed seed 0xc70f6907).
// Each step of that hash can be undone, so from any state the block that
// leads to a chosen next state can be computed; a pair of blocks is kept
// when that block is printable. These are the keys a writer of a program's
// input could send to put every key of a map hashed that way in one slot.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace orlith::test::hash_flood {

inline constexpr std::uint64_t kMul = 0xc6a4a7935bd1e995ULL;
inline constexpr std::uint64_t kSeed = 0xc70f6907ULL;

inline std::uint64_t shift_mix(std::uint64_t v) { return v ^ (v >> 47); }

// The multiplicative inverse of an odd number modulo 2^64 (Newton's steps,
// each doubling the correct low bits).
inline constexpr std::uint64_t inverse(std::uint64_t a) {
    std::uint64_t x = a;
    for (int i = 0; i < 6; ++i) x *= 2 - a * x;
    return x;
}
inline constexpr std::uint64_t kMulInverse = inverse(kMul);

// What one 8-byte block (read in the host's order, as the library reads it)
// is mixed into the state with, and the block that is mixed in as `value`
// (shift_mix undoes itself: the shift is more than half the word).
inline std::uint64_t block_value(std::uint64_t word) { return shift_mix(word * kMul) * kMul; }
inline std::uint64_t block_for(std::uint64_t value) { return shift_mix(value * kMulInverse) * kMulInverse; }

inline std::uint64_t load(const char* p) {
    std::uint64_t w;
    std::memcpy(&w, p, sizeof w);
    return w;
}

// The library's hash of `text`, step by step (the reference the tests hold
// std::hash to).
inline std::uint64_t murmur(const std::string& text) {
    const std::size_t len = text.size();
    std::uint64_t hash = kSeed ^ (len * kMul);
    const std::size_t whole = len & ~std::size_t{7};
    for (std::size_t i = 0; i < whole; i += 8) hash = (hash ^ block_value(load(text.data() + i))) * kMul;
    if ((len & 7) != 0) {
        std::uint64_t tail = 0;
        for (std::size_t i = len; i > whole; --i)
            tail = (tail << 8) | static_cast<unsigned char>(text[i - 1]);
        hash = (hash ^ tail) * kMul;
    }
    hash = shift_mix(hash) * kMul;
    return shift_mix(hash);
}

// `count` distinct texts of `length` bytes (a multiple of 8), printable
// ASCII without blanks (so a line of a file is one key), all with one
// std::hash value; `seed` picks which. The texts are made in stages of two
// blocks, each stage leading from one state to the next in four ways, so
// that 4^stages texts come from 4 * stages solved stages (the library's
// state is its whole hash, so texts that meet at a state agree from there
// on): a fixed prefix, then one of the four ways of every stage.
inline std::vector<std::string> keys(std::size_t count, std::size_t length, std::uint64_t seed) {
    constexpr std::size_t kWays = 4;
    std::size_t stages = 0;
    for (std::size_t reach = 1; reach < count; reach *= kWays) ++stages;
    if (length % 8 != 0 || length < 16 * stages) return {};
    std::mt19937_64 random(seed);
    // Each byte of one draw scaled into '!'..'~'.
    const auto printable_word = [&] {
        const std::uint64_t bits = random();
        std::uint64_t word = 0;
        for (int i = 0; i < 8; ++i) word |= (0x21 + (((bits >> (8 * i)) & 0xff) * 94 >> 8)) << (8 * i);
        return word;
    };
    const auto printable = [](std::uint64_t word) {
        for (int i = 0; i < 8; ++i) {
            const auto c = static_cast<unsigned char>(word >> (8 * i));
            if (c < 0x21 || c > 0x7e) return false;
        }
        return true;
    };
    std::string prefix(length - 16 * stages, ' ');
    std::uint64_t state = kSeed ^ (length * kMul);
    for (std::size_t i = 0; i < prefix.size(); i += 8) {
        const std::uint64_t word = printable_word();
        std::memcpy(prefix.data() + i, &word, 8);
        state = (state ^ block_value(word)) * kMul;
    }
    // ways[s][w]: the 16 bytes of way w through stage s. A way's first
    // block is drawn until the second block it calls for is printable.
    std::vector<std::vector<std::string>> ways(stages);
    for (std::size_t s = 0; s < stages; ++s) {
        const std::uint64_t target = random();
        while (ways[s].size() < kWays) {
            const std::uint64_t first = printable_word();
            const std::uint64_t between = (state ^ block_value(first)) * kMul;
            const std::uint64_t second = block_for((target * kMulInverse) ^ between);
            if (!printable(second)) continue;
            std::string way(16, ' ');
            std::memcpy(way.data(), &first, 8);
            std::memcpy(way.data() + 8, &second, 8);
            bool fresh = true;
            for (const std::string& other : ways[s]) fresh = fresh && other != way;
            if (fresh) ways[s].push_back(way);
        }
        state = target;
    }
    std::vector<std::string> out;
    out.reserve(count);
    for (std::size_t k = 0; k < count; ++k) {
        std::string text = prefix;
        for (std::size_t s = 0, rest = k; s < stages; ++s, rest /= kWays) text += ways[s][rest % kWays];
        out.push_back(std::move(text));
    }
    return out;
}

// What a map's table made of `keys` shows: the first half stored (each
// with its position as value), then every key asked for. `text` makes a
// key of the table's value type, `number` a value, `read` reads one back.
struct Probes {
    bool answers_right = true;
    std::size_t longest = 0;  // slots one look-up visited at most
    double mean = 0;          // and on average
};
template <class Table, class Text, class Number, class Read>
Probes probe_table(Table& table, const std::vector<std::string>& keys, Text text, Number number, Read read) {
    const std::size_t stored = keys.size() / 2;
    for (std::size_t k = 0; k < stored; ++k) table.set(text(keys[k]), number(static_cast<std::int64_t>(k)));
    Probes out;
    std::size_t total = 0;
    for (std::size_t k = 0; k < keys.size(); ++k) {
        const auto key = text(keys[k]);
        const auto* found = table.find(key);
        out.answers_right = out.answers_right &&
                            (k < stored ? found != nullptr && read(*found) == static_cast<std::int64_t>(k)
                                        : found == nullptr);
        const std::size_t probes = table.probe_length(key);
        out.longest = probes > out.longest ? probes : out.longest;
        total += probes;
    }
    out.mean = static_cast<double>(total) / static_cast<double>(keys.size());
    return out;
}

}  // namespace orlith::test::hash_flood
