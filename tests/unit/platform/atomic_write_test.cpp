/*
 * Exercises the platform file writers on a real temporary directory: atomic replacement,
 * owner-only and executable modes, create-only writes and in-place rewrites through links. Each
 * test gets a fresh folder named after the process id, wiped before and after. Tests check the
 * folder listing, so a stray temporary file fails them. Tests that depend on the umask set it
 * explicitly and end with 022 set.
 */
#include "platform/atomic_write.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "platform/fs.h"

namespace fs = std::filesystem;
using namespace orlith;

namespace {

struct AtomicWrite : ::testing::Test {
    fs::path dir = fs::temp_directory_path() / ("orlith_atomic_" + std::to_string(::getpid()));
    void SetUp() override {
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    // Sorted so that comparisons do not depend on directory order.
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (const auto& entry : fs::directory_iterator(dir)) out.push_back(entry.path().filename().string());
        std::sort(out.begin(), out.end());
        return out;
    }
};

TEST_F(AtomicWrite, CreatesAndReplacesLeavingNoTemporaryFile) {
    ASSERT_TRUE(platform::write_file_atomic(dir / "out.bin", "first").ok());
    // The explicit length keeps the embedded NUL, so binary content must survive the replacement.
    ASSERT_TRUE(platform::write_file_atomic(dir / "out.bin", std::string("se\0cond", 7)).ok());
    EXPECT_EQ(*platform::read_file(dir / "out.bin"), std::string("se\0cond", 7));
    EXPECT_EQ(names(), std::vector<std::string>{"out.bin"});
}

// With umask 0, the 0600 result can only come from the owner-only flag, while the ordinary file
// still gets others-read.
TEST_F(AtomicWrite, OwnerOnlyFileIsCreatedWithMode0600) {
    ::umask(0);
    ASSERT_TRUE(platform::write_file_atomic(dir / "secret", "token", true).ok());
    ASSERT_TRUE(platform::write_file_atomic(dir / "public", "text").ok());
    ::umask(022);
    EXPECT_EQ(fs::status(dir / "secret").permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_NE(fs::status(dir / "public").permissions() & fs::perms::others_read, fs::perms::none);
}

TEST_F(AtomicWrite, FailureLeavesTargetAndNoTemporaryFile) {
    // The target is a non-empty folder: the rename fails after the write.
    fs::create_directories(dir / "taken" / "inside");
    // The folder and its contents must survive, and the temporary file written before the rename
    // must be gone.
    auto result = platform::write_file_atomic(dir / "taken", "x");
    ASSERT_FALSE(result.ok());
    EXPECT_FALSE(result.error().empty());
    EXPECT_TRUE(fs::is_directory(dir / "taken" / "inside"));
    EXPECT_EQ(names(), std::vector<std::string>{"taken"});

    // A missing parent folder fails as well.
    EXPECT_FALSE(platform::write_file_atomic(dir / "missing" / "f", "x").ok());
}

TEST_F(AtomicWrite, PlantedLinksAtOldTemporaryNamesAreNeverFollowed) {
    // A link planted at every name the former "<output>.tmp-<pid>" scheme
    // could pick must not redirect the write.
    const fs::path victim = dir / "victim.txt";
    ASSERT_TRUE(platform::write_file(victim, "keep me").ok());
    // Besides the current process id, ids 1 to 199 are covered; a name that already exists is
    // skipped through the ignored error code.
    fs::create_symlink(victim, dir / ("app.olbc.tmp-" + std::to_string(::getpid())));
    for (int pid = 1; pid < 200; ++pid) {
        std::error_code ignored;
        fs::create_symlink(victim, dir / ("app.olbc.tmp-" + std::to_string(pid)), ignored);
    }
    ASSERT_TRUE(platform::write_file_atomic(dir / "app.olbc", "image").ok());
    EXPECT_EQ(*platform::read_file(victim), "keep me");
    EXPECT_EQ(*platform::read_file(dir / "app.olbc"), "image");
    // symlink_status looks at the name itself, so this shows the output is a new regular file and
    // not a link.
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(dir / "app.olbc")));
}

}  // namespace

namespace {

// This reopens the same unnamed namespace, so AtomicWrite is still in scope. The link at app is
// itself replaced while its target keeps its contents, and the new file gets the owner execute bit
// under umask 022.
TEST_F(AtomicWrite, ExecutableReplacesALinkNeverItsTarget) {
    ASSERT_TRUE(platform::write_file(dir / "victim", "keep").ok());
    fs::create_symlink(dir / "victim", dir / "app");
    ::umask(022);
    ASSERT_TRUE(platform::write_executable_atomic(dir / "app", "program").ok());
    EXPECT_EQ(*platform::read_file(dir / "victim"), "keep");
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(dir / "app")));
    EXPECT_EQ(*platform::read_file(dir / "app"), "program");
    EXPECT_NE(fs::status(dir / "app").permissions() & fs::perms::owner_exec, fs::perms::none);
    EXPECT_EQ(names(), (std::vector<std::string>{"app", "victim"}));
}

// The unflushed mode must still replace the target and leave no temporary file.
TEST_F(AtomicWrite, UnflushedWriteReplacesTheSameWay) {
    ASSERT_TRUE(platform::write_file_atomic(dir / "out.bin", "one", false, platform::Durability::unflushed).ok());
    ASSERT_TRUE(platform::write_file_atomic(dir / "out.bin", "two", false, platform::Durability::unflushed).ok());
    EXPECT_EQ(*platform::read_file(dir / "out.bin"), "two");
    EXPECT_EQ(names(), std::vector<std::string>{"out.bin"});
}

// Creation fails on an existing file, on a link to a file and on a dangling link, and the dangling
// link's target is never created.
TEST_F(AtomicWrite, NewFileRefusesEveryExistingName) {
    ASSERT_TRUE(platform::write_new_file(dir / "new.txt", "fresh").ok());
    EXPECT_EQ(*platform::read_file(dir / "new.txt"), "fresh");
    EXPECT_FALSE(platform::write_new_file(dir / "new.txt", "again").ok());
    EXPECT_EQ(*platform::read_file(dir / "new.txt"), "fresh");

    ASSERT_TRUE(platform::write_file(dir / "victim", "keep").ok());
    fs::create_symlink(dir / "victim", dir / "link");
    fs::create_symlink(dir / "nowhere", dir / "dangling");
    EXPECT_FALSE(platform::write_new_file(dir / "link", "evil").ok());
    EXPECT_FALSE(platform::write_new_file(dir / "dangling", "evil").ok());
    EXPECT_EQ(*platform::read_file(dir / "victim"), "keep");
    EXPECT_FALSE(fs::exists(dir / "nowhere"));
}

// Umask 077 would strip group read from a fresh file, so the kept group bit shows the old mode was
// carried over. The link itself stays, and the write lands in its target.
TEST_F(AtomicWrite, RewriteFollowsLinksAndKeepsPermissionBits) {
    ASSERT_TRUE(platform::write_file(dir / "real", "old").ok());
    fs::permissions(dir / "real", fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    fs::create_symlink("real", dir / "link");
    ::umask(077);
    ASSERT_TRUE(platform::rewrite_file_atomic(dir / "link", "new").ok());
    ::umask(022);
    EXPECT_TRUE(fs::is_symlink(dir / "link"));
    EXPECT_EQ(*platform::read_file(dir / "real"), "new");
    EXPECT_EQ(fs::status(dir / "real").permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(names(), (std::vector<std::string>{"link", "real"}));
}

// Rewriting a name that does not exist fails too, with nothing left behind.
TEST_F(AtomicWrite, RewriteFailingAtTheRenameLeavesNoTemporaryFile) {
    fs::create_directories(dir / "taken" / "inside");
    ASSERT_FALSE(platform::rewrite_file_atomic(dir / "taken", "x").ok());
    EXPECT_TRUE(fs::is_directory(dir / "taken" / "inside"));
    EXPECT_EQ(names(), std::vector<std::string>{"taken"});
    EXPECT_FALSE(platform::rewrite_file_atomic(dir / "missing", "x").ok());
    EXPECT_EQ(names(), std::vector<std::string>{"taken"});
}

}  // namespace
