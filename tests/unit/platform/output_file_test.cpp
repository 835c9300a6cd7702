// The output-file rules every host shares: a plain name is replaced whole and
// the folders above it are made; a scratch file goes with its owner.
#include <gtest/gtest.h>

#include <chrono>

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

// A hidden build file of the same output that an earlier build left behind
// goes with the next build, once it is an hour old; a younger one may be a
// build running now and stays, and so does everything not of that form.
TEST(OutputFile, ANewScratchFileTakesOldOnesOfTheSameOutputAlong) {
    const fs::path dir = fs::temp_directory_path() / "orlith_stale_scratch_test";
    fs::remove_all(dir);
    fs::create_directories(dir);
    const auto now = fs::file_time_type::clock::now();
    struct Entry {
        const char* name;
        std::chrono::minutes age;
        bool stays;
    };
    const Entry entries[] = {
        {".app.build-0123456789abcdef", std::chrono::minutes(61), false},
        {".app.build-zzzzzzzzzzzzzzzz", std::chrono::minutes(600), false},
        {".app.build-0123456789abcdeg", std::chrono::minutes(5), true},        // young: maybe running
        {".app.build-0123456789abcde", std::chrono::minutes(600), true},       // fifteen letters
        {".app.build-ABCDEFGHIJKLMNOP", std::chrono::minutes(600), true},      // not our letters
        {".app.build-0123456789abcdef.exe", std::chrono::minutes(600), true},  // another suffix
        {".apps.build-0123456789abcdef", std::chrono::minutes(600), true},     // another output
        {"app.build-0123456789abcdef", std::chrono::minutes(600), true},       // not hidden
        {"app", std::chrono::minutes(600), true},
    };
    for (const Entry& e : entries) {
        ASSERT_TRUE(platform::write_file(dir / e.name, "x").ok());
        fs::last_write_time(dir / e.name, now - e.age);
    }
    fs::create_directory(dir / ".app.build-folder0123456abc");
    // wine cannot date a folder back; there the folder is merely young.
    std::error_code dated;
    fs::last_write_time(dir / ".app.build-folder0123456abc", now - std::chrono::hours(10), dated);
    {
        auto scratch = platform::ScratchFile::create(dir, "app", "");
        ASSERT_TRUE(scratch.ok()) << scratch.error();
        for (const Entry& e : entries) EXPECT_EQ(fs::exists(dir / e.name), e.stays) << e.name;
        EXPECT_TRUE(fs::is_directory(dir / ".app.build-folder0123456abc"));
    }
    fs::remove_all(dir);
}
