// The output-file rules every host shares: a plain name is replaced whole and
// the folders above it are made; a scratch file goes with its owner.
#include <gtest/gtest.h>

#include "platform/fs.h"
#include "platform/output_file.h"

namespace fs = std::filesystem;
using namespace orlith;

TEST(OutputFile, MissingFoldersAreMadeAndAFileIsReplaced) {
    const fs::path dir = fs::temp_directory_path() / "orlith_output_file_test";
    fs::remove_all(dir);
    const fs::path target = dir / "out" / "deeper" / "game";
    EXPECT_FALSE(platform::writes_through(target));
    ASSERT_TRUE(platform::write_output_file(target, "one").ok());
    ASSERT_TRUE(platform::write_output_file(target, "two", platform::OutputMode::program).ok());
    EXPECT_EQ(platform::read_file(target).value(), "two");
    EXPECT_EQ(std::distance(fs::directory_iterator(target.parent_path()), fs::directory_iterator()), 1);
    // Under a file no folder can be made.
    EXPECT_FALSE(platform::write_output_file(target / "x", "three").ok());
    fs::remove_all(dir);
}

TEST(OutputFile, AScratchFileIsFreshHiddenAndGoesWithItsOwner) {
    const fs::path dir = fs::temp_directory_path() / "orlith_scratch_file_test";
    fs::remove_all(dir);
    fs::create_directories(dir);
    fs::path kept;
    {
        auto first = platform::ScratchFile::create(dir, "app", ".exe");
        auto second = platform::ScratchFile::create(dir, "app", ".exe");
        ASSERT_TRUE(first.ok() && second.ok());
        EXPECT_NE(first->path(), second->path());
        const std::string name = first->path().filename().string();
        EXPECT_EQ(name.rfind(".app.build-", 0), 0u) << name;
        EXPECT_EQ(name.size(), std::string(".app.build-").size() + 16 + 4) << name;
        EXPECT_TRUE(fs::is_regular_file(first->path()));
        platform::ScratchFile moved = std::move(first).value();
        kept = moved.path();
        EXPECT_TRUE(fs::exists(kept));
    }
    EXPECT_FALSE(fs::exists(kept));
    EXPECT_TRUE(fs::is_empty(dir));
    fs::remove_all(dir);
}
