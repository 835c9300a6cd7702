/*
 * Checks every SHA-256 engine against published digests and against the sha256sum tool, on inputs
 * whose lengths sit around the 64-byte block and padding edges. kEngines gives each engine as a
 * function that returns a lowercase hex digest, or nothing. An engine that returns nothing for the
 * empty input is skipped in the published-example test. In the tool comparison, an empty result is
 * skipped input by input.
 */
#include "checksum/sha256.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "peers/peer_support.h"

using namespace orlith;

namespace {

// The digest as each engine computes it: the one sha256_hex picks, the
// portable code, and the processor's instructions where this machine has
// them. Every engine must give every digest.
struct Engine {
    const char* name;
    // The first two entries wrap their functions in capture-less lambdas that convert to this
    // pointer type; processor_hex is stored as is.
    std::optional<std::string> (*digest)(std::string_view);
};
const Engine kEngines[] = {
    {"chosen", [](std::string_view b) -> std::optional<std::string> { return checksum::sha256_hex(b); }},
    {"portable", [](std::string_view b) -> std::optional<std::string> { return checksum::sha256_engines::portable_hex(b); }},
    {"processor", checksum::sha256_engines::processor_hex},
};

TEST(Sha256, PublishedExamples) {
    struct Case {
        std::string input;
        const char* digest;
    };
    const Case cases[] = {
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        {"abcdefghbcdefghicdefghijdefghijkefghijklfghijklmghijklmnhijklmnoijklmnopjklmnopqklmnopqrlmnopqrsmnopqrst"
         "nopqrstu",
         "cf5b16a778af8380036ce59e7b0492370b249b11e8f07a51afac45037afee9d1"},
        {std::string(1000000, 'a'), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
    };
    for (const Engine& engine : kEngines) {
        if (!engine.digest("")) continue;  // no SHA instructions here
        for (const Case& c : cases) EXPECT_EQ(engine.digest(c.input), c.digest) << engine.name << " " << c.input.size();
    }
}

// Bytes that are not all alike, so a misplaced byte changes the digest.
std::string pattern(std::size_t n) {
    std::string s(n, '\0');
    // The byte at i is (i*131 + 7) mod 256, so bytes 0, 1 and 2 are 7, 138 and 13. Because 131 is
    // odd, the run repeats only every 256 bytes.
    for (std::size_t i = 0; i < n; ++i) s[i] = static_cast<char>((i * 131 + 7) & 0xFF);
    return s;
}

TEST(Sha256, LengthsAroundThePaddingBoundariesMatchSha256sum) {
    // Padding needs 9 bytes after the message within a block, so 55 is the longest length that
    // fits one block and 56 spills into a second. 119 and 120 repeat that edge one block later,
    // and 63/64/65 and 127/128/129 straddle block ends.
    const std::vector<std::size_t> lengths = {0, 1, 55, 56, 57, 63, 64, 65, 119, 120, 127, 128, 129, 4096, 100003};
    test::ScratchDir dir("sha256");
    std::vector<std::string> argv = {"sha256sum"};
    for (std::size_t n : lengths) {
        const std::string name = "len" + std::to_string(n);
        ASSERT_TRUE(platform::write_file(dir / name, pattern(n)).ok());
        argv.push_back(name);
    }
    // The file names are relative, so they resolve only if the peer runs in dir, which the second
    // argument supplies. This also keeps each line's tail equal to len<n>.
    const test::PeerRun run = test::run_peer(argv, platform::path_to_utf8(dir.path()));
    ASSERT_EQ(run.exit_code, 0) << run.err;
    // One line per file: the digest, two blanks, the name.
    std::size_t pos = 0;
    for (std::size_t n : lengths) {
        const std::size_t end = run.out.find('\n', pos);
        ASSERT_NE(end, std::string::npos);
        const std::string line = run.out.substr(pos, end - pos);
        pos = end + 1;
        // A digest is 64 hex digits followed by two blanks, so the name starts at column 66.
        EXPECT_EQ(line.substr(66), "len" + std::to_string(n));
        for (const Engine& engine : kEngines) {
            const std::optional<std::string> ours = engine.digest(pattern(n));
            if (!ours) continue;
            EXPECT_EQ(*ours, line.substr(0, 64)) << engine.name << " " << n;
            // Beyond matching sha256sum, the digest may hold only lowercase hex digits.
            EXPECT_EQ(ours->find_first_not_of("0123456789abcdef"), std::string::npos);
        }
    }
}

}  // namespace
