/*
 * Checks the Adler-32 checksum against fixed values and against Python's zlib.adler32. Python
 * reads the same inputs back from files and prints one decimal checksum per line, in argument
 * order.
 */
#include "checksum/adler32.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "peers/peer_support.h"

using namespace orlith;

namespace {

TEST(Adler32, KnownValues) {
    EXPECT_EQ(checksum::adler32(""), 1u);
    // For "a" (byte 0x61) the low sum is 1 + 0x61 = 0x62, and the high sum adds that once to give
    // 0x62, so the result packs both as 0x0062 << 16 | 0x0062.
    EXPECT_EQ(checksum::adler32("a"), 0x00620062u);
    EXPECT_EQ(checksum::adler32("abc"), 0x024d0127u);
    EXPECT_EQ(checksum::adler32("Wikipedia"), 0x11E60398u);
}

TEST(Adler32, MatchesPythonZlib) {
    // All-0xFF runs make the sums grow fastest, so the reduction points show.
    const std::vector<std::string> inputs = {
        std::string(5551, '\xff'), std::string(5552, '\xff'), std::string(5553, '\xff'),
        std::string(1 << 20, '\xff'), std::string(70000, 'x') + std::string(3, '\0'),
    };
    test::ScratchDir dir("adler32");
    std::vector<std::string> argv = {
        test::kPython, "-c",
        "import sys, zlib\n"
        "for name in sys.argv[1:]:\n"
        "    print(zlib.adler32(open(name, 'rb').read()))\n"};
    // Each file's path is appended to argv in input order, so line i of the output belongs to
    // inputs[i].
    for (std::size_t i = 0; i < inputs.size(); ++i) {
        const auto path = dir / ("in" + std::to_string(i));
        ASSERT_TRUE(platform::write_file(path, inputs[i]).ok());
        argv.push_back(platform::path_to_utf8(path));
    }
    const test::PeerRun run = test::run_peer(argv);
    ASSERT_EQ(run.exit_code, 0) << run.err;
    std::size_t pos = 0;
    for (const std::string& input : inputs) {
        // Each checksum ends at the next newline; a missing line fails the assertion instead of
        // reading past the output.
        const std::size_t end = run.out.find('\n', pos);
        ASSERT_NE(end, std::string::npos);
        EXPECT_EQ(std::to_string(checksum::adler32(input)), run.out.substr(pos, end - pos)) << input.size();
        pos = end + 1;
    }
}

}  // namespace
