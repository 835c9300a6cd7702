/*
 * Tests init_project, which makes a project folder holding orlith.toml, an entry source and
 * .gitignore, and returns either a success message or an error string. Each test gets a fresh
 * temporary folder named after it. The cases cover name checks that share the package-adding rule,
 * names derived from the folder, exact file contents, never overwriting what exists, and how each
 * failed write is reported.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "cli/cli.h"
#include "manifest/manifest.h"
#include "platform/fs.h"

namespace orlith::cli {
namespace {

namespace fs = std::filesystem;

class InitProject : public ::testing::Test {
protected:
    void SetUp() override {
        // Naming the folder after the running test keeps tests from sharing files; removing it
        // first clears any leftover from an earlier run.
        root_ = fs::temp_directory_path() /
                ("orlith-init-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(root_);
        fs::create_directories(root_);
    }
    void TearDown() override { fs::remove_all(root_); }

    std::string read(const fs::path& p) { return platform::read_file(p).value(); }

    fs::path root_;
};

TEST_F(InitProject, RefusesNamesThatWouldBreakTheManifest) {
    // The names hold quotes, newline, CR, tab, an embedded NUL, DEL, the Unicode next-line and
    // line-separator characters in UTF-8, and a byte that is not valid UTF-8. The NUL case passes
    // a length so the string keeps its zero byte.
    const std::string bad[] = {"a\"b", "two\nlines", "cr\r", "tab\there", std::string("nul\0x", 5),
                               "del\x7f", "nel\xC2\x85", "ls\xE2\x80\xA8", "bad\xFFutf8"};
    for (const std::string& name : bad) {
        const fs::path folder = root_ / "p";
        auto r = init_project(folder, false, name);
        ASSERT_FALSE(r.ok());
        EXPECT_TRUE(r.error().starts_with("Invalid package name: ")) << r.error();
        // The error must stay on one line even for names that contain a newline.
        EXPECT_EQ(r.error().find('\n'), std::string::npos);
        // Names are checked before any folder is made, so root_/p is still absent on the next pass
        // of the loop.
        EXPECT_FALSE(fs::exists(folder)) << "nothing is created for a refused name";
    }
}

// A project may be packed and added to another under its name: a name
// adding it would refuse is refused here, with the same rule.
TEST_F(InitProject, NamesFollowTheRuleOfAddingAPackage) {
    // Most refusals end with this suffix; ".." gets none, and names derived from the folder also
    // suggest --name.
    const std::string rule = "': a package name holds only ASCII letters, digits, '_' and '-'";
    struct Case {
        const char* folder;
        std::optional<std::string> name;
        std::string message;  // empty: accepted
    };
    const Case cases[] = {
        {"a", "My-lib_2", ""},
        {"b", "my.lib", "Invalid package name 'my.lib" + rule},
        {"c", "Ünï-cödé_1.0 'x'", "Invalid package name 'Ünï-cödé_1.0 'x'" + rule},
        {"d", "..", "Invalid package name '..'"},
        {"Café Über-Ort", std::nullopt, "Invalid package name 'café_über_ort" + rule + "; choose one with --name NAME"},
        {"my.project", std::nullopt, "Invalid package name 'my.project" + rule + "; choose one with --name NAME"},
    };
    for (const Case& c : cases) {
        const fs::path folder = root_ / platform::path_from_utf8(c.folder);
        // With no name given, the name comes from the folder, so the folder must exist first. For
        // example, "Café Über-Ort" lowercases, turns the space and '-' into '_', and still fails
        // on its non-ASCII letters.
        if (!c.name) fs::create_directories(folder);
        auto r = init_project(folder, true, c.name);
        if (c.message.empty()) {
            EXPECT_TRUE(r.ok()) << c.folder << ": " << r.error();
            continue;
        }
        ASSERT_FALSE(r.ok()) << c.folder;
        EXPECT_EQ(r.error(), c.message);
        // A refused name leaves no manifest behind.
        EXPECT_FALSE(fs::exists(folder / "orlith.toml")) << c.folder;
    }
}

TEST_F(InitProject, DerivesTheNameFromTheCanonicalFolderName) {
    const fs::path folder = root_ / "Cafe Uber-Ort";
    fs::create_directories(folder);
    // Passing folder/"." checks that the name comes from the folder's real name, not from the
    // trailing ".".
    auto r = init_project(folder / ".", false, std::nullopt);
    ASSERT_TRUE(r.ok()) << r.error();
    auto manifest = OrlithManifest::from_file(folder / "orlith.toml");
    ASSERT_TRUE(manifest.ok());
    EXPECT_EQ(manifest->package.name, "cafe_uber_ort");
    EXPECT_EQ(manifest->package.description, "Orlith application: cafe_uber_ort");
}

TEST_F(InitProject, WritesTheManifestEntryFileAndGitignore) {
    auto r = init_project(root_ / "a" / "b", false, "demo");
    ASSERT_TRUE(r.ok()) << r.error();
    // The message gives the kind, the package and the folder as passed in; a/b did not exist
    // beforehand, so missing parents are created.
    EXPECT_EQ(r.value(), "Initialized binary Orlith package 'demo' in '" +
                             platform::path_to_utf8(root_ / "a" / "b") + "'");
    EXPECT_EQ(read(root_ / "a/b/src/main.ol"),
              "# Orlith Application: demo\n\nfn main() -> Int:\n    print(\"Hello from Orlith!\")\n    return 0\n");
    EXPECT_EQ(read(root_ / "a/b/.gitignore"), "target/\norlith_modules/\n*.olbc\n");
    EXPECT_EQ(read(root_ / "a/b/orlith.toml"),
              "[package]\nname = \"demo\"\nversion = \"0.1.0\"\nentrypoint = \"src/main.ol\"\nauthors = []\n"
              "description = \"Orlith application: demo\"\nlicense = \"MIT\"\n\n[dependencies]\n");
}

TEST_F(InitProject, NeverOverwritesAnExistingEntryFileOrGitignore) {
    fs::create_directories(root_ / "src");
    ASSERT_TRUE(platform::write_file(root_ / "src" / "lib.ol", "mine").ok());
    ASSERT_TRUE(platform::write_file(root_ / ".gitignore", "keep").ok());
    // Passing true asks for a library, whose entry is src/lib.ol. Existing files keep their
    // content, and the manifest is still written.
    auto r = init_project(root_, true, "lib");
    ASSERT_TRUE(r.ok()) << r.error();
    EXPECT_EQ(read(root_ / "src" / "lib.ol"), "mine");
    EXPECT_EQ(read(root_ / ".gitignore"), "keep");
    EXPECT_TRUE(fs::exists(root_ / "orlith.toml"));
}

// An existing manifest stops init before any step, so its content stays "old" and no src folder
// appears.
TEST_F(InitProject, FailsWithoutWritingWhenAManifestExists) {
    ASSERT_TRUE(platform::write_file(root_ / "orlith.toml", "old").ok());
    auto r = init_project(root_, false, "x");
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error(), "Cannot initialize project: 'orlith.toml' already exists in '" +
                             platform::path_to_utf8(root_) + "'");
    EXPECT_EQ(read(root_ / "orlith.toml"), "old");
    EXPECT_FALSE(fs::exists(root_ / "src"));
}

TEST_F(InitProject, ReportsAFolderThatCannotBeCreated) {
    ASSERT_TRUE(platform::write_file(root_ / "file", "x").ok());
    // A regular file in the middle of the path makes folder creation fail, and the error names the
    // whole requested path.
    auto r = init_project(root_ / "file" / "inside", false, "x");
    ASSERT_FALSE(r.ok());
    EXPECT_TRUE(r.error().starts_with("Could not create directory '" +
                                      platform::path_to_utf8(root_ / "file" / "inside") + "': "))
        << r.error();
}

// Each write of init that fails stops it with an error naming what could not
// be written; what earlier steps made stays, and nothing already there is
// replaced.
TEST_F(InitProject, ReportsEachWriteThatFails) {
    // The manifest: the folder is a file.
    ASSERT_TRUE(platform::write_file(root_ / "plain", "x").ok());
    // The path is a plain file, so the failure surfaces at the manifest write and the file keeps
    // its bytes.
    auto r = init_project(root_ / "plain", false, "x");
    ASSERT_FALSE(r.ok());
    EXPECT_TRUE(r.error().starts_with("Could not write 'orlith.toml': ")) << r.error();
    EXPECT_EQ(read(root_ / "plain"), "x");

    // The "src" folder: a file holds its name.
    fs::create_directories(root_ / "s");
    ASSERT_TRUE(platform::write_file(root_ / "s" / "src", "x").ok());
    r = init_project(root_ / "s", false, "x");
    ASSERT_FALSE(r.ok());
    EXPECT_TRUE(r.error().starts_with("Could not create 'src' directory: ")) << r.error();
    // The manifest from the step before the failure is kept.
    EXPECT_TRUE(fs::exists(root_ / "s" / "orlith.toml"));
    EXPECT_EQ(read(root_ / "s" / "src"), "x");

    // The entry file: a folder holds its name.
    fs::create_directories(root_ / "e" / "src" / "main.ol");
    // A folder at the entry file's name gets a fixed message rather than a system error text, and
    // the folder stays.
    r = init_project(root_ / "e", false, "x");
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error(), "Could not write entrypoint file '" + platform::path_to_utf8(root_ / "e" / "src/main.ol") +
                             "': it exists and is not a regular file");
    EXPECT_TRUE(fs::is_directory(root_ / "e" / "src" / "main.ol"));
}

// A link left at the name of a file init makes is neither followed nor
// replaced.
TEST_F(InitProject, NeverWritesThroughALink) {
    // The manifest: a link at its name that leads nowhere is not followed.
    fs::create_directories(root_ / "linked");
    fs::create_symlink(root_ / "elsewhere.toml", root_ / "linked" / "orlith.toml");
    // A dangling link at the manifest's name makes the write fail rather than create
    // elsewhere.toml through it; the link itself stays.
    auto r = init_project(root_ / "linked", false, "x");
    ASSERT_FALSE(r.ok());
    EXPECT_TRUE(r.error().starts_with("Could not write 'orlith.toml': ")) << r.error();
    EXPECT_FALSE(fs::exists(root_ / "elsewhere.toml"));
    EXPECT_TRUE(fs::is_symlink(root_ / "linked" / "orlith.toml"));

    // The entry file: a link at its name that leads nowhere is not followed.
    fs::create_directories(root_ / "l" / "src");
    fs::create_symlink(root_ / "elsewhere.ol", root_ / "l" / "src" / "lib.ol");
    // The same holds for the library entry file, src/lib.ol.
    r = init_project(root_ / "l", true, "x");
    ASSERT_FALSE(r.ok());
    EXPECT_TRUE(r.error().starts_with("Could not write entrypoint file '")) << r.error();
    EXPECT_FALSE(fs::exists(root_ / "elsewhere.ol"));
    EXPECT_TRUE(fs::is_symlink(root_ / "l" / "src" / "lib.ol"));
}

}  // namespace
}  // namespace orlith::cli
