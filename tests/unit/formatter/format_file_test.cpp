#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>

#include "formatter/formatter.h"
#include "platform/fs.h"

namespace fs = std::filesystem;
using namespace orlith;

namespace {

struct FormatFile : ::testing::Test {
    // The process id in the name keeps concurrent test runs from sharing a folder, and SetUp
    // clears any leftover one first.
    fs::path dir = fs::temp_directory_path() / ("orlith_format_file_" + std::to_string(::getpid()));
    void SetUp() override {
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    fs::path write(const std::string& name, const std::string& text) {
        const fs::path path = dir / name;
        EXPECT_TRUE(platform::write_file(path, text).ok());
        return path;
    }
    static std::string read(const fs::path& path) { return platform::read_file(path).value(); }
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (const auto& entry : fs::directory_iterator(dir)) out.push_back(entry.path().filename().string());
        std::sort(out.begin(), out.end());
        return out;
    }
};

TEST_F(FormatFile, FormattedFileIsNotRewritten) {
    const fs::path path = write("a.ol", "x = 1\n");
    // The write time is set a day back, so any rewrite would show up as a newer time even on a
    // coarse clock.
    const auto old_time = fs::file_time_type::clock::now() - std::chrono::hours(24);
    fs::last_write_time(path, old_time);
    Result<bool> changed = formatter::format_file(path, false);
    ASSERT_TRUE(changed.ok()) << changed.error();
    EXPECT_FALSE(changed.value());
    EXPECT_EQ(fs::last_write_time(path), old_time);
}

TEST_F(FormatFile, CheckModeReportsAndLeavesTheFile) {
    const fs::path path = write("a.ol", "x=1");
    // true means the file differs from its formatted text; in check mode the file keeps its bytes,
    // and after the real write check mode reports false.
    EXPECT_TRUE(formatter::format_file(path, true).value());
    EXPECT_EQ(read(path), "x=1");
    EXPECT_TRUE(formatter::format_file(path, false).value());
    EXPECT_EQ(read(path), "x = 1\n");
    EXPECT_FALSE(formatter::format_file(path, true).value());
    // Only a.ol remains, so the write left no temporary file beside it.
    EXPECT_EQ(names(), std::vector<std::string>{"a.ol"});
}

TEST_F(FormatFile, LinkStaysALinkAndPermissionsStay) {
    const fs::path real = write("real.ol", "x=1\n");
    // Owner rwx only, an unusual mode that the rewrite through the link must keep.
    fs::permissions(real, fs::perms::owner_read | fs::perms::owner_write | fs::perms::owner_exec);
    fs::create_symlink("real.ol", dir / "link.ol");
    ASSERT_TRUE(formatter::format_file(dir / "link.ol", false).value());
    EXPECT_TRUE(fs::is_symlink(dir / "link.ol"));
    EXPECT_EQ(read(real), "x = 1\n");
    EXPECT_EQ(fs::status(real).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::owner_exec);
    EXPECT_EQ(names(), (std::vector<std::string>{"link.ol", "real.ol"}));
}

TEST_F(FormatFile, FailuresLeaveTheFileAlone) {
    const fs::path bad = write("bad.ol", "x = $\n");
    Result<bool> lexed = formatter::format_file(bad, false);
    ASSERT_FALSE(lexed.ok());
    EXPECT_EQ(lexed.error(), "Lexer error at 1:5: Unexpected character: '$'");
    EXPECT_EQ(read(bad), "x = $\n");

    const fs::path latin1 = write("latin1.ol", "s = \"caf\xe9\"\n");
    Result<bool> invalid = formatter::format_file(latin1, false);
    ASSERT_FALSE(invalid.ok());
    EXPECT_EQ(invalid.error(), "Failed to read file '" + (dir / "latin1.ol").string() +
                                   "': invalid utf-8 sequence of 1 bytes from index 8");
    EXPECT_EQ(read(latin1), "s = \"caf\xe9\"\n");

    Result<bool> missing = formatter::format_file(dir / "missing.ol", false);
    ASSERT_FALSE(missing.ok());
    EXPECT_EQ(missing.error(), "Failed to read file '" + (dir / "missing.ol").string() + "': No such file or directory");
}

TEST_F(FormatFile, UnwritableFolderIsAWriteError) {
    // Root bypasses folder permissions, so the write would not fail.
    if (::geteuid() == 0) GTEST_SKIP() << "root writes into any folder";
    const fs::path path = write("a.ol", "x=1\n");
    fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec);
    Result<bool> result = formatter::format_file(path, false);
    // Permissions are restored before the assertions, because a failing ASSERT returns at once and
    // TearDown must still be able to remove the folder.
    fs::permissions(dir, fs::perms::owner_all);
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.error().rfind("Failed to write file '", 0), 0u) << result.error();
    EXPECT_EQ(read(path), "x=1\n");
}

}  // namespace
