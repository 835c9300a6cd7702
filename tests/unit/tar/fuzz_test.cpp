// Mutated and random archives, plain and inside containers: the readers
// answer with members or a message and never read outside their input (run
// under AddressSanitizer).
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "pelloc/pelloc.h"
#include "tar/tar.h"

using namespace orlith;

namespace {

TEST(TarFuzz, MutatedArchivesNeverCrash) {
    std::mt19937 rng(7);
    const std::string valid =
        tar::build_tar({{"a/b.ol", std::string(700, 'b')}, {"c", ""}, {std::string(120, 'l') + "/x", "y"}}).value();
    for (int round = 0; round < 2000; ++round) {
        std::string archive = valid;
        const int edits = 1 + static_cast<int>(rng() % 6);
        for (int e = 0; e < edits && !archive.empty(); ++e) {
            const std::size_t at = rng() % archive.size();
            if (rng() % 5 == 0) {
                archive.resize(at);
            } else {
                // Header fields are where the reader looks hardest.
                const std::size_t in_header = (at / 512) * 512 + 100 + rng() % 260;
                archive[std::min(in_header, archive.size() - 1)] = static_cast<char>(rng());
            }
        }
        const auto parsed = tar::parse_tar(archive);
        if (parsed.ok()) {
            for (const auto& entry : *parsed) EXPECT_LE(entry.contents.size(), archive.size());
        }
        const auto unpacked = pelloc::decompress_plc(pelloc::compress_plc(archive));
        ASSERT_TRUE(unpacked.ok());
        EXPECT_EQ(*unpacked, archive);
    }
}

TEST(TarFuzz, RandomBlocksNeverCrash) {
    std::mt19937 rng(11);
    for (int round = 0; round < 500; ++round) {
        std::string archive(512 * (1 + rng() % 4) + rng() % 512, '\0');
        for (char& c : archive) c = static_cast<char>(rng());
        if (round % 2 == 0) archive.replace(124, 12, "00000000010");
        (void)tar::parse_tar(archive);
    }
}

}  // namespace
