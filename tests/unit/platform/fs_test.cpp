#include "platform/fs.h"

#include <gtest/gtest.h>

namespace fs = std::filesystem;
using namespace orlith;

TEST(PlatformFs, WriteThenReadRoundTripsBytes) {
    const fs::path dir = fs::temp_directory_path() / "orlith_platform_fs_test";
    fs::create_directories(dir);
    const std::string bytes("a\0b\r\n\xC3\xA9", 7);
    ASSERT_TRUE(platform::write_file(dir / "f.bin", bytes).ok());
    auto read = platform::read_file(dir / "f.bin");
    ASSERT_TRUE(read.ok());
    EXPECT_EQ(*read, bytes);
    fs::remove_all(dir);
}

TEST(PlatformFs, MissingFileAndFolderAreErrors) {
    EXPECT_EQ(platform::read_file("/definitely/not/here.ol").error(), "No such file or directory");
    EXPECT_EQ(platform::read_file(fs::temp_directory_path()).error(), "Is a directory");
}

TEST(PlatformFs, Utf8PathsRoundTrip) {
    const std::string name = "caf\xC3\xA9.ol";
    EXPECT_EQ(platform::path_to_utf8(platform::path_from_utf8(name)), name);
}
