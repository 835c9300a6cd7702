// Random and mutated containers: the reader must answer with bytes or a
// message, never read outside its input (run under AddressSanitizer).
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "pelloc/pelloc.h"

using namespace orlith;

namespace {

// Starts from a valid container and applies one to eight random edits per round: overwrite,
// single-bit flip, truncation or insertion. The fixed seed makes every round reproducible.
TEST(PellocFuzz, MutatedContainersNeverCrash) {
    std::mt19937 rng(2024);
    std::string text;
    for (int i = 0; text.size() < 3000; ++i) text += "entry " + std::to_string(i % 37) + " value;";
    const std::string valid = pelloc::compress_plc(text);
    // Flags 3 means the text was compressed, so edits land in match tokens and not only in stored
    // bytes.
    ASSERT_EQ(static_cast<unsigned char>(valid[4]), 3u);
    for (int round = 0; round < 3000; ++round) {
        std::string c = valid;
        const int edits = 1 + static_cast<int>(rng() % 8);
        for (int e = 0; e < edits; ++e) {
            const std::size_t at = rng() % c.size();
            switch (rng() % 4) {
                case 0: c[at] = static_cast<char>(rng()); break;
                case 1: c[at] = static_cast<char>(c[at] ^ (1 << (rng() % 8))); break;
                case 2: c.resize(at); break;
                default: c.insert(at, 1, static_cast<char>(rng())); break;
            }
            // Truncating at position 0 empties the string, and rng() % c.size() would then divide
            // by zero.
            if (c.empty()) break;
        }
        const auto result = pelloc::decompress_plc(c);
        if (result.ok()) {
            // Any accepted output must stay within the reader's size cap.
            EXPECT_LE(result->size(), pelloc::kMaxUncompressed);
        }
    }
}

// Headers use version 1, flags 0 to 3 and method 1. The length is fully random one round in three,
// and the payload is up to 63 random bytes. The result is discarded, since only a crash or
// out-of-bounds read counts.
TEST(PellocFuzz, RandomPayloadsNeverCrash) {
    std::mt19937_64 rng(99);
    for (int round = 0; round < 3000; ++round) {
        std::string c = "plc";
        c.push_back(1);
        c.push_back(static_cast<char>(rng() % 4));
        c.push_back(1);
        const std::uint64_t payload_len = rng() % 64;
        const std::uint64_t length = round % 3 == 0 ? rng() : rng() % 4096;
        for (int i = 0; i < 8; ++i) c.push_back(static_cast<char>(length >> (8 * i)));
        for (int i = 0; i < 8; ++i) c.push_back(static_cast<char>(payload_len >> (8 * i)));
        for (int i = 0; i < 4; ++i) c.push_back(static_cast<char>(rng()));
        for (std::uint64_t i = 0; i < payload_len; ++i) c.push_back(static_cast<char>(rng()));
        (void)pelloc::decompress_plc(c);
    }
}

}  // namespace
