/*
 * Pins the contract of the byte-level file helpers in platform/fs.h: exact round trips, the exact
 * error text for a missing path and for a folder, UTF-8 path conversion, and reading streams and
 * zero-sized procfs files to their end. A fixture gives each test process its own scratch folder.
 * A table then checks the byte ceiling on regular files and on devices.
 */
#include "platform/fs.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <thread>

namespace fs = std::filesystem;
using namespace orlith;

TEST(PlatformFs, WriteThenReadRoundTripsBytes) {
    const fs::path dir = fs::temp_directory_path() / "orlith_platform_fs_test";
    fs::create_directories(dir);
    // The length 7 is needed because the literal holds a NUL; without it the string would stop
    // after "a". The CR LF pair shows that no newline translation happens.
    const std::string bytes("a\0b\r\n\xC3\xA9", 7);
    ASSERT_TRUE(platform::write_file(dir / "f.bin", bytes).ok());
    auto read = platform::read_file(dir / "f.bin");
    ASSERT_TRUE(read.ok());
    EXPECT_EQ(*read, bytes);
    fs::remove_all(dir);
}

TEST(PlatformFs, MissingFileAndFolderAreErrors) {
    // The exact wording is compared, so any change to how read errors are phrased breaks this
    // test.
    EXPECT_EQ(platform::read_file("/definitely/not/here.ol").error(), "No such file or directory");
    EXPECT_EQ(platform::read_file(fs::temp_directory_path()).error(), "Is a directory");
}

TEST(PlatformFs, Utf8PathsRoundTrip) {
    const std::string name = "caf\xC3\xA9.ol";
    EXPECT_EQ(platform::path_to_utf8(platform::path_from_utf8(name)), name);
}

namespace {

struct FsScratch : ::testing::Test {
    // The process id keeps runs that happen at the same time out of each other's folder.
    fs::path dir = fs::temp_directory_path() / ("orlith_fs_" + std::to_string(::getpid()));
    void SetUp() override {
        // Clearing first removes anything left behind when an earlier run stopped before TearDown.
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
};

}  // namespace

TEST_F(FsScratch, FifoIsReadToItsEnd) {
    // A FIFO reports size 0; its writer sends more than one read's worth.
    const fs::path fifo = dir / "prog.ol";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string text = std::string(200000, 'x') + "\nend\n";
    std::thread writer([&] { std::ofstream(fifo, std::ios::binary) << text; });
    auto read = platform::read_file(fifo);
    writer.join();
    ASSERT_TRUE(read.ok()) << read.error();
    EXPECT_EQ(*read, text);
}

TEST_F(FsScratch, ProcfsFileReportingSizeZeroIsRead) {
    ASSERT_EQ(fs::file_size("/proc/self/status"), 0u);
    auto read = platform::read_file("/proc/self/status");
    ASSERT_TRUE(read.ok());
    EXPECT_NE(read->find("Name:"), std::string::npos);
}

TEST_F(FsScratch, PastTheCeilingIsTooLarge) {
    ASSERT_TRUE(platform::write_file(dir / "ten", "0123456789").ok());
    struct Case {
        fs::path path;
        std::uint64_t max;
        const char* expected;  // nullptr: the read succeeds
    };
    // For "ten", a ceiling of exactly 10 fits, while 9 and 0 are refused. /dev/zero never ends, so
    // it passes any ceiling. /dev/null ends at once, so even a ceiling of 0 holds it.
    const Case cases[] = {
        {dir / "ten", 10, nullptr},
        {dir / "ten", 9, "file is too large"},
        {dir / "ten", 0, "file is too large"},
        {"/dev/zero", 100000, "file is too large"},  // never ends
        {"/dev/null", 0, nullptr},
    };
    for (const Case& c : cases) {
        auto read = platform::read_file(c.path, c.max);
        if (c.expected) {
            ASSERT_FALSE(read.ok()) << c.path << " " << c.max;
            EXPECT_EQ(read.error(), c.expected);
        } else {
            EXPECT_TRUE(read.ok()) << c.path << " " << c.max;
        }
    }
}
