/*
 * Checks that MappedFile::load gives the same bytes as read_file across sizes and moves. The
 * loaded bytes must survive the file being replaced by write_file_atomic. On failure, load must
 * report exactly the error that read_file gives for the same path and ceiling.
 */
#include "platform/mapped_file.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "platform/atomic_write.h"
#include "platform/fs.h"

namespace fs = std::filesystem;
using namespace orlith;

namespace {

struct MappedFileTest : ::testing::Test {
    // The folder is named after the running test, so each test clears and fills only its own.
    fs::path dir = fs::temp_directory_path() /
                   ("orlith_mapped_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    void SetUp() override {
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
};

// Bytes that are not all alike, so a shifted or lost byte shows.
std::string pattern(std::size_t n) {
    std::string s(n, '\0');
    // Each byte is (i*131+7) masked to 8 bits: i=0 gives 7, i=1 gives 138, i=2 gives 269&255=13,
    // so neighbouring bytes differ.
    for (std::size_t i = 0; i < n; ++i) s[i] = static_cast<char>((i * 131 + 7) & 0xFF);
    return s;
}

}  // namespace

TEST_F(MappedFileTest, HoldsTheFileBytesThroughMoves) {
    // The sizes are empty, one byte, either side of 4096 (a common page size), an odd size, and 3
    // MiB.
    for (const std::size_t size : {std::size_t{0}, std::size_t{1}, std::size_t{4095}, std::size_t{4096},
                                   std::size_t{100003}, std::size_t{3} << 20}) {
        const std::string bytes = pattern(size);
        ASSERT_TRUE(platform::write_file(dir / "f", bytes).ok());
        auto loaded = platform::MappedFile::load(dir / "f");
        ASSERT_TRUE(loaded.ok()) << size << " " << loaded.error();
        EXPECT_EQ(loaded->bytes(), bytes) << size;

        // Moving out of the result leaves the bytes readable through the new object.
        platform::MappedFile moved = std::move(loaded).value();
        EXPECT_EQ(moved.bytes(), bytes) << size;
        // Assigning over a loaded file lets go of what it held.
        ASSERT_TRUE(platform::write_file(dir / "g", "other").ok());
        auto other = platform::MappedFile::load(dir / "g");
        ASSERT_TRUE(other.ok());
        moved = std::move(other).value();
        EXPECT_EQ(moved.bytes(), "other") << size;
    }
}

TEST_F(MappedFileTest, KeepsItsBytesWhenTheFileIsReplaced) {
    // Extraction replaces files by renaming over them; an archive mapped
    // from such a file must keep the bytes it had.
    const std::string bytes = pattern(200000);
    ASSERT_TRUE(platform::write_file(dir / "archive", bytes).ok());
    auto loaded = platform::MappedFile::load(dir / "archive");
    ASSERT_TRUE(loaded.ok());
    ASSERT_TRUE(platform::write_file_atomic(dir / "archive", "new").ok());
    // The on-disk name now holds "new", yet the loaded object still shows all 200000 old bytes.
    EXPECT_EQ(loaded->bytes(), bytes);
    EXPECT_EQ(platform::read_file(dir / "archive").value(), "new");
}

TEST_F(MappedFileTest, FailsAsReadFileFails) {
    ASSERT_TRUE(platform::write_file(dir / "ten", "0123456789").ok());
    const fs::path cases[] = {dir / "missing", dir, dir / "ten"};
    // That is three paths times two ceilings. Only "ten" under kMaxFileBytes succeeds, and then
    // the bytes must match too.
    for (const fs::path& path : cases) {
        for (const std::uint64_t max : {std::uint64_t{9}, platform::kMaxFileBytes}) {
            auto mapped = platform::MappedFile::load(path, max);
            auto read = platform::read_file(path, max);
            ASSERT_EQ(mapped.ok(), read.ok()) << path << " " << max;
            if (read.ok()) {
                EXPECT_EQ(mapped->bytes(), *read);
            } else {
                EXPECT_EQ(mapped.error(), read.error()) << path << " " << max;
            }
        }
    }
    EXPECT_EQ(platform::MappedFile::load(dir / "ten", 9).error(), "file is too large");
}
