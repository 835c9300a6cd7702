// Reading files the POSIX way: FIFOs and procfs files that report size 0.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <thread>

#include "platform/file_copy.h"
#include "platform/fs.h"
#include "platform/mapped_file.h"

namespace fs = std::filesystem;
using namespace orlith;

namespace {

struct FsScratch : ::testing::Test {
    fs::path dir = fs::temp_directory_path() / ("orlith_fs_" + std::to_string(::getpid()));
    void SetUp() override {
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

TEST_F(FsScratch, FifoEndingAtOrAroundAChunkEdgeIsReadWholeUpToAnExactCeiling) {
    // Streams are read in chunks of 64 KiB, then 128 KiB, ...: sizes on and
    // beside those edges, each read with the ceiling equal to its size.
    for (std::size_t size : {0u, 1u, 65535u, 65536u, 65537u, 196608u, 196609u, 500000u}) {
        const fs::path fifo = dir / ("stream" + std::to_string(size));
        ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
        std::string text(size, '\0');
        for (std::size_t i = 0; i < size; ++i) text[i] = static_cast<char>(i * 7 % 251);
        std::thread writer([&] { std::ofstream(fifo, std::ios::binary) << text; });
        auto read = platform::read_file(fifo, size);
        writer.join();
        ASSERT_TRUE(read.ok()) << size << " " << read.error();
        EXPECT_EQ(*read, text) << size;
    }
}

TEST_F(FsScratch, ProcfsFileReportingSizeZeroIsRead) {
    ASSERT_EQ(fs::file_size("/proc/self/status"), 0u);
    auto read = platform::read_file("/proc/self/status");
    ASSERT_TRUE(read.ok());
    EXPECT_NE(read->find("Name:"), std::string::npos);
}

TEST_F(FsScratch, WhatCannotBeMappedIsRead) {
    // procfs reports size 0 and a FIFO none: both are read to their end.
    auto status = platform::MappedFile::load("/proc/self/status");
    ASSERT_TRUE(status.ok()) << status.error();
    EXPECT_NE(status->bytes().find("Name:"), std::string_view::npos);

    const fs::path fifo = dir / "pipe";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::thread writer([&] { std::ofstream(fifo, std::ios::binary) << "through a pipe"; });
    auto piped = platform::MappedFile::load(fifo);
    writer.join();
    ASSERT_TRUE(piped.ok()) << piped.error();
    EXPECT_EQ(piped->bytes(), "through a pipe");
}

// A regular file that reports its size is held to the sized limit; a file
// known only at its end (a device, a FIFO, a procfs file reporting 0) to the
// unsized one.
TEST_F(FsScratch, TheLimitFollowsWhatIsKnownOfTheSize) {
    ASSERT_TRUE(platform::write_file(dir / "ten", "0123456789").ok());
    const fs::path fifo = dir / "pipe";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    struct Case {
        fs::path path;
        platform::ReadLimits limits;
        bool fits;
    };
    const Case cases[] = {
        {dir / "ten", {10, 0}, true},
        {dir / "ten", {9, 1000}, false},
        {"/dev/zero", {std::uint64_t{1} << 30, 65536}, false},
        {"/proc/self/status", {std::uint64_t{1} << 30, 10}, false},
        {"/proc/self/status", {10, std::uint64_t{1} << 20}, true},
        {fifo, {1000, 5}, false},
        {fifo, {5, 1000}, true},
    };
    for (const Case& c : cases) {
        std::thread writer;
        if (c.path == fifo) writer = std::thread([&] { std::ofstream(fifo, std::ios::binary) << "through a pipe"; });
        auto read = platform::read_file(c.path, c.limits);
        if (writer.joinable()) writer.join();
        if (c.fits) {
            EXPECT_TRUE(read.ok()) << c.path << " " << read.error();
        } else {
            ASSERT_FALSE(read.ok()) << c.path;
            EXPECT_EQ(read.error(), "file is too large");
        }
    }
}

TEST_F(FsScratch, PastTheCeilingIsTooLarge) {
    ASSERT_TRUE(platform::write_file(dir / "ten", "0123456789").ok());
    struct Case {
        fs::path path;
        std::uint64_t max;
        const char* expected;  // nullptr: the read succeeds
    };
    const Case cases[] = {
        {dir / "ten", 10, nullptr},
        {dir / "ten", 9, "file is too large"},
        {dir / "ten", 0, "file is too large"},
        // Never ends: refused one byte past the ceiling, on and beside chunk edges.
        {"/dev/zero", 0, "file is too large"},
        {"/dev/zero", 65535, "file is too large"},
        {"/dev/zero", 65536, "file is too large"},
        {"/dev/zero", 196608, "file is too large"},
        {"/dev/zero", 300000, "file is too large"},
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

// POSIX names are bytes: read as text, each byte that is not part of valid
// UTF-8 reads as U+FFFD, and a valid name comes back as it is.
TEST(PlatformFsPosix, PathToTextReplacesBytesThatAreNotUtf8) {
    EXPECT_EQ(platform::path_to_text(fs::path("caf\xC3\xA9")), "caf\xC3\xA9");
    EXPECT_EQ(platform::path_to_text(fs::path("n\xFFx\xE2\x82")), "n\xEF\xBF\xBDx\xEF\xBF\xBD\xEF\xBF\xBD");
}

TEST_F(FsScratch, CopyGoesToTheSourcesEndWhateverSizeItReports) {
    // A procfs file reports 0 bytes; a copy holds its lines all the same.
    const fs::path status = dir / "status.txt";
    ASSERT_TRUE(platform::copy_file_replacing("/proc/self/status", status).ok());
    EXPECT_NE(platform::read_file(status)->find("Name:"), std::string::npos);
    // Many blocks over a longer file: the bytes exactly, the old tail gone,
    // the source's permissions taken.
    std::string text(300001, '\0');
    for (std::size_t i = 0; i < text.size(); ++i) text[i] = static_cast<char>(i * 13 % 256);
    ASSERT_TRUE(platform::write_file(dir / "src.bin", text).ok());
    ASSERT_EQ(::chmod((dir / "src.bin").c_str(), 0640), 0);
    ASSERT_TRUE(platform::write_file(dir / "dst.bin", std::string(400000, 'z')).ok());
    ASSERT_TRUE(platform::copy_file_replacing(dir / "src.bin", dir / "dst.bin").ok());
    EXPECT_EQ(*platform::read_file(dir / "dst.bin"), text);
    struct stat st{};
    ASSERT_EQ(::stat((dir / "dst.bin").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    // Only regular files at both ends: a device or a folder is refused, never written through.
    EXPECT_FALSE(platform::copy_file_replacing(dir / "src.bin", "/dev/null").ok());
    EXPECT_FALSE(platform::copy_file_replacing(dir / "src.bin", dir).ok());
    EXPECT_FALSE(platform::copy_file_replacing(dir, dir / "copy").ok());
    EXPECT_FALSE(platform::copy_file_replacing(dir / "missing", dir / "copy").ok());
    EXPECT_FALSE(fs::exists(dir / "copy"));
}
