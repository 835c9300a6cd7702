/*
 * Checks collect_ol_files_recursive, which appends every .ol file found under a folder to a
 * vector. The tree mixes hidden, build and dependency folders with look-alike names, a link back
 * up the tree and a link to a file. Sorting the relative paths makes the comparison independent of
 * walk order. Two further calls check a walk started inside a dependency folder and a walk from a
 * folder that does not exist.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "cli/cli.h"
#include "platform/fs.h"

namespace orlith::cli {
namespace {

namespace fs = std::filesystem;

TEST(CollectOlFiles, SkipsBuildHiddenAndDependencyFoldersAndEndsLinkLoops) {
    const fs::path root = fs::temp_directory_path() / ("orlith-fmt-files-" + std::to_string(::getpid()));
    fs::remove_all(root);
    // Folders named exactly target, .git, .cache or orlith_modules are left out at any depth,
    // including src/orlith_modules. targets, x.target and orlith_modules_old only resemble those
    // names and are searched.
    for (const char* folder : {"src/deep", "target", ".git", ".cache", "targets", "x.target", "orlith_modules/dep/src",
                               "src/orlith_modules", "orlith_modules_old"}) {
        fs::create_directories(root / folder);
    }
    // src/UPPER.OL, src/notes.txt and a file named just ".ol" are not in the expected list, so
    // only a lowercase .ol extension on a real name counts.
    for (const char* file : {"main.ol", "src/a.ol", "src/deep/b.ol", "target/t.ol", ".git/g.ol", ".cache/c.ol",
                             "targets/k.ol", "x.target/y.ol", "src/UPPER.OL", "src/notes.txt", "src/.ol",
                             "orlith_modules/dep/src/lib.ol", "src/orlith_modules/n.ol", "orlith_modules_old/o.ol"}) {
        ASSERT_TRUE(platform::write_file(root / file, "x = 1\n").ok());
    }
    // This link points from src/deep back to root and would loop if followed; no expected path
    // passes through "up", so the walk does not descend it.
    fs::create_symlink("..", root / "src" / "deep" / "up");
    // A link to a file is collected under its own name, src/linked.ol, beside src/a.ol.
    fs::create_symlink("a.ol", root / "src" / "linked.ol");

    std::vector<fs::path> found;
    collect_ol_files_recursive(root, found);
    std::vector<std::string> names;
    for (const fs::path& path : found) names.push_back(path.lexically_relative(root).generic_string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"main.ol", "orlith_modules_old/o.ol", "src/a.ol", "src/deep/b.ol",
                                               "src/linked.ol", "targets/k.ol", "x.target/y.ol"}));

    // A dependency folder named as the folder to format is formatted.
    std::vector<fs::path> named;
    // Starting inside orlith_modules shows the skip applies to folders met during the walk, not to
    // the starting folder.
    collect_ol_files_recursive(root / "orlith_modules" / "dep", named);
    ASSERT_EQ(named.size(), 1u);
    EXPECT_EQ(named[0].lexically_relative(root).generic_string(), "orlith_modules/dep/src/lib.ol");

    std::vector<fs::path> none;
    // A missing root yields an empty list rather than an error.
    collect_ol_files_recursive(root / "missing", none);
    EXPECT_TRUE(none.empty());
    fs::remove_all(root);
}

}  // namespace
}  // namespace orlith::cli
