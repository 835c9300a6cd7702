// Git checkouts against the real git with repositories made here, reached
// through file:// URLs.
#include <gtest/gtest.h>

#include "package_manager/package_manager.h"
#include "peers/peer_support.h"
#include "platform/env.h"
#include "platform/fs.h"

using namespace orlith;
namespace fs = std::filesystem;
namespace pm = orlith::package_manager;

namespace {

struct GitRepo : ::testing::Test {
    test::ScratchDir dir{"git"};
    std::string url;
    std::string tagged, branched, head;

    std::string git(const std::vector<std::string>& args) {
        // Identity and default branch are passed with -c, so the tests do not depend on the
        // machine's git configuration. The default branch is always main.
        std::vector<std::string> argv = {"git", "-c", "user.name=T", "-c", "user.email=t@e", "-c",
                                         "init.defaultBranch=main"};
        argv.insert(argv.end(), args.begin(), args.end());
        test::PeerRun run = test::run_peer(argv, (dir / "work").string());
        // EXPECT rather than ASSERT, because gtest's ASSERT macros may only be used in functions
        // returning void.
        EXPECT_EQ(run.exit_code, 0) << run.err;
        while (!run.out.empty() && run.out.back() == '\n') run.out.pop_back();
        return run.out;
    }
    void commit(const std::string& text) {
        ASSERT_TRUE(platform::write_file(dir / "work/file.txt", text).ok());
        git({"add", "file.txt"});
        git({"commit", "-q", "-m", text});
    }
    void SetUp() override {
        fs::create_directories(dir / "work");
        git({"init", "-q"});
        commit("one");
        git({"tag", "v1"});
        tagged = git({"rev-parse", "HEAD"});
        git({"checkout", "-q", "-b", "feature"});
        commit("two");
        branched = git({"rev-parse", "HEAD"});
        // Returning to main before the third commit leaves HEAD, and the bare clone's default
        // branch, at "three".
        git({"checkout", "-q", "main"});
        commit("three");
        head = git({"rev-parse", "HEAD"});
        // The clone runs in the scratch root, so "work" and "repo.git" are relative to it.
        test::PeerRun bare = test::run_peer({"git", "clone", "-q", "--bare", "work", "repo.git"}, dir.path().string());
        ASSERT_EQ(bare.exit_code, 0) << bare.err;
        url = "file://" + (dir / "repo.git").string();
    }
    // value() assumes the checkout has file.txt; a missing file throws and fails the test.
    std::string file_in(const fs::path& folder) { return platform::read_file(folder / "file.txt").value(); }
};

TEST_F(GitRepo, ClonesAtTagBranchOrHead) {
    // The arguments are: URL, destination, tag, branch, pinned commit. A tag wins over a branch,
    // so this checkout is at v1 and holds "one". Each call returns the hash it checked out.
    auto at_tag = pm::clone_or_fetch_git_repo(url, dir / "mods/a", std::string("v1"), std::string("feature"),
                                              std::nullopt);
    ASSERT_TRUE(at_tag.ok()) << at_tag.error();
    EXPECT_EQ(*at_tag, tagged);
    EXPECT_EQ(file_in(dir / "mods/a"), "one");

    auto at_branch = pm::clone_or_fetch_git_repo(url, dir / "mods/b", std::nullopt, std::string("feature"),
                                                 std::nullopt);
    ASSERT_TRUE(at_branch.ok()) << at_branch.error();
    EXPECT_EQ(*at_branch, branched);

    auto at_head = pm::clone_or_fetch_git_repo(url, dir / "mods/c", std::nullopt, std::nullopt, std::nullopt);
    ASSERT_TRUE(at_head.ok()) << at_head.error();
    EXPECT_EQ(*at_head, head);
}

TEST_F(GitRepo, ExistingCheckoutIsFetchedAndPinned) {
    ASSERT_TRUE(pm::clone_or_fetch_git_repo(url, dir / "mods/a", std::nullopt, std::nullopt, std::nullopt).ok());
    // Calling again on an existing checkout fetches into it, and a pinned commit wins over the
    // branch.
    auto pinned = pm::clone_or_fetch_git_repo(url, dir / "mods/a", std::nullopt, std::string("main"), tagged);
    ASSERT_TRUE(pinned.ok()) << pinned.error();
    EXPECT_EQ(*pinned, tagged);
    EXPECT_EQ(file_in(dir / "mods/a"), "one");

    // "abcdef12" passes the hash check but names no commit, so the failure comes from git checkout
    // itself.
    auto unknown = pm::clone_or_fetch_git_repo(url, dir / "mods/a", std::nullopt, std::nullopt,
                                               std::string("abcdef12"));
    ASSERT_FALSE(unknown.ok());
    EXPECT_TRUE(unknown.error().starts_with("git checkout commit 'abcdef12' failed: ")) << unknown.error();
}

TEST_F(GitRepo, ARevisionThatCannotBeCheckedOutIsAnError) {
    auto at_tag = pm::clone_or_fetch_git_repo(url, dir / "mods/a", std::string("v1"), std::nullopt, std::nullopt);
    ASSERT_TRUE(at_tag.ok()) << at_tag.error();
    const struct {
        std::optional<std::string> tag, branch;
        std::string message;
    } missing[] = {
        {std::string("v9"), std::nullopt, "git checkout tag 'v9' failed: "},
        {std::nullopt, std::string("nope"), "git checkout branch 'nope' failed: "},
    };
    // On an existing checkout, each failed checkout leaves the working tree at "one", as before
    // the call.
    for (const auto& c : missing) {
        auto result = pm::clone_or_fetch_git_repo(url, dir / "mods/a", c.tag, c.branch, std::nullopt);
        ASSERT_FALSE(result.ok());
        EXPECT_TRUE(result.error().starts_with(c.message)) << result.error();
        EXPECT_EQ(file_in(dir / "mods/a"), "one");
    }
    // A fresh clone fails in git clone, whose message keeps its lines.
    auto fresh = pm::clone_or_fetch_git_repo(url, dir / "mods/b", std::nullopt, std::string("nope"), std::nullopt);
    ASSERT_FALSE(fresh.ok());
    EXPECT_TRUE(fresh.error().starts_with("git clone failed: ")) << fresh.error();
    EXPECT_NE(fresh.error().find("\n  fatal: "), std::string::npos) << fresh.error();
    EXPECT_EQ(fresh.error().find("\\u000a"), std::string::npos) << fresh.error();
}

TEST_F(GitRepo, ACheckoutClonedAtATagMovesToABranch) {
    // A checkout first cloned at a tag can later follow a branch. It then returns that branch's
    // tip and holds "two".
    ASSERT_TRUE(pm::clone_or_fetch_git_repo(url, dir / "mods/a", std::string("v1"), std::nullopt, std::nullopt).ok());
    auto moved = pm::clone_or_fetch_git_repo(url, dir / "mods/a", std::nullopt, std::string("feature"), std::nullopt);
    ASSERT_TRUE(moved.ok()) << moved.error();
    EXPECT_EQ(*moved, branched);
    EXPECT_EQ(file_in(dir / "mods/a"), "two");
}

TEST_F(GitRepo, FolderWithoutRepositoryIsReplaced) {
    // A folder with files but no repository is removed and cloned afresh, so stale.txt disappears.
    fs::create_directories(dir / "mods/a");
    ASSERT_TRUE(platform::write_file(dir / "mods/a/stale.txt", "x").ok());
    ASSERT_TRUE(pm::clone_or_fetch_git_repo(url, dir / "mods/a", std::nullopt, std::nullopt, std::nullopt).ok());
    EXPECT_FALSE(fs::exists(dir / "mods/a/stale.txt"));
}

TEST_F(GitRepo, OptionLikeInputsNeverReachGitAsOptions) {
    struct Case {
        std::string url;
        std::optional<std::string> tag, branch, commit;
        std::string message;
    };
    // Tags, branches and hashes starting with "-" are refused with the function's own message
    // before git runs. Hashes of 3 and of 65 characters are refused too, while the 8-character
    // hash used earlier passes.
    const Case cases[] = {
        {url, std::string("-x"), std::nullopt, std::nullopt, "Invalid Git tag '-x'"},
        {url, std::nullopt, std::string("--orphan=y"), std::nullopt, "Invalid Git branch '--orphan=y'"},
        {url, std::nullopt, std::nullopt, std::string("--orphan=x"), "Invalid commit hash '--orphan=x'"},
        {url, std::nullopt, std::nullopt, std::string("abc"), "Invalid commit hash 'abc'"},
        {url, std::nullopt, std::nullopt, std::string(65, 'a'), "Invalid commit hash '" + std::string(65, 'a') + "'"},
    };
    for (const Case& c : cases) {
        auto result = pm::clone_or_fetch_git_repo(c.url, dir / "mods/h", c.tag, c.branch, c.commit);
        ASSERT_FALSE(result.ok());
        EXPECT_EQ(result.error(), c.message);
        // A refusal creates no destination folder.
        EXPECT_FALSE(fs::exists(dir / "mods/h"));
    }
    const fs::path previous = fs::current_path();
    fs::current_path(dir.path());
    auto hostile = pm::clone_or_fetch_git_repo("--upload-pack=touch x", dir / "mods/u", std::nullopt, std::nullopt,
                                               std::nullopt);
    fs::current_path(previous);
    ASSERT_FALSE(hostile.ok());
    // A URL starting with "-" still reaches git clone only as a URL and fails there, so neither
    // "x" path exists afterwards.
    EXPECT_TRUE(hostile.error().starts_with("git clone failed: ")) << hostile.error();
    EXPECT_FALSE(fs::exists(dir / "x"));
    EXPECT_FALSE(fs::exists(dir / "mods/x"));
}

TEST_F(GitRepo, MissingRepositoryAndMissingGit) {
    auto missing = pm::clone_or_fetch_git_repo("file://" + (dir / "none.git").string(), dir / "mods/m", std::nullopt,
                                               std::nullopt, std::nullopt);
    ASSERT_FALSE(missing.ok());
    EXPECT_TRUE(missing.error().starts_with("git clone failed: ")) << missing.error();

    const std::string path = platform::get_env("PATH").value_or("");
    // PATH is pointed at a folder that does not exist, so git cannot be found. It is restored
    // before any ASSERT can leave the test.
    ASSERT_TRUE(platform::set_env("PATH", (dir / "empty-bin").string()).ok());
    auto no_git = pm::clone_or_fetch_git_repo(url, dir / "mods/n", std::nullopt, std::nullopt, std::nullopt);
    ASSERT_TRUE(platform::set_env("PATH", path).ok());
    ASSERT_FALSE(no_git.ok());
    // When git cannot be started, the message names the command and ends by asking whether git is
    // installed.
    EXPECT_TRUE(no_git.error().starts_with("Failed to execute 'git clone': ")) << no_git.error();
    EXPECT_TRUE(no_git.error().ends_with(". Is git installed?")) << no_git.error();
}

}  // namespace
