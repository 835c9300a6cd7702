/*
 * Tests extract_tar_to_dir: members are written under a destination that is created on demand, and
 * path spellings are normalised. Any path that could leave the folder or reach a .git folder is
 * refused, and so are links and special member types. Control characters are escaped in messages,
 * and file-system errors are reported with the affected path.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "peers/peer_support.h"
#include "platform/fs.h"
#include "tar/tar.h"

using namespace orlith;
using tar::TarMember;
namespace fs = std::filesystem;

namespace {

std::string read(const fs::path& p) { return platform::read_file(p).value(); }

TEST(TarExtract, WritesMembersAndCreatesTheFolder) {
    test::ScratchDir dir("tar_extract");
    const fs::path out = dir / "new/nested";
    const std::vector<TarMember> entries = {
        {"a.txt", "A"}, {"./src/./main.ol", "main"}, {"src//lib\\util.ol", "util"}, {"docs/", "", '0'}, {"empty/", "", '5'}};
    const auto count = tar::extract_tar_to_dir(entries, out);
    ASSERT_TRUE(count.ok()) << count.error();
    // The count includes the two folder members, not only the files.
    EXPECT_EQ(*count, 5u);
    EXPECT_EQ(read(out / "a.txt"), "A");
    EXPECT_EQ(read(out / "src/main.ol"), "main");
    EXPECT_EQ(read(out / "src/lib/util.ol"), "util");
    EXPECT_TRUE(fs::is_directory(out / "docs"));
    EXPECT_TRUE(fs::is_directory(out / "empty"));

    // An empty member list still creates the destination and reports 0.
    EXPECT_EQ(tar::extract_tar_to_dir({}, dir / "fresh").value(), 0u);
    EXPECT_TRUE(fs::is_directory(dir / "fresh"));

    // Replacing an existing file.
    ASSERT_TRUE(tar::extract_tar_to_dir({{"a.txt", "again"}}, out).ok());
    EXPECT_EQ(read(out / "a.txt"), "again");
}

TEST(TarExtract, RefusesPathsThatLeaveTheFolder) {
    test::ScratchDir dir("tar_illegal");
    // Covers parent escapes, absolute and drive-letter paths, backslash separators, a .git
    // component in any case and at any depth, empty, '.' and '..' names, and a ':' component.
    for (const char* path : {"../x", "a/../../x", "/etc/x", "\\x", "C:\\x", "C:x", "a\\..\\x", ".git/config",
                             "sub/.GIT/hooks/pre-commit", "..", "", ".", "x/:/y",
                             // Spellings Windows resolves to ".git": trailing dots and blanks, the short name.
                             ".git./config", ".git /hooks/x", ".GiT. ./x", "GIT~1/config", "sub/git~12/x", "Git~1. "}) {
        const auto result = tar::extract_tar_to_dir({TarMember{path, "evil"}}, dir / "inner");
        ASSERT_FALSE(result.ok()) << path;
        EXPECT_EQ(result.error(), std::string("Illegal path in archive: '") + path + "'");
    }
    EXPECT_FALSE(fs::exists(dir / "x"));
    // is_empty needs the folder to exist, so the refused members must leave it created but holding
    // nothing.
    EXPECT_TRUE(fs::is_empty(dir / "inner"));

    // Names that only look like it are ordinary.
    for (const char* path : {".gitignore", ".git2/x", "git/x", "git~/x", "git~1a", "xgit~1", ".gi t"}) {
        // These pass because each one differs from a refused form: a tilde alone or followed by a
        // non-digit, a prefix before git, or extra characters after .git.
        const auto result = tar::extract_tar_to_dir({TarMember{path, "ok"}}, dir / "plain");
        EXPECT_TRUE(result.ok()) << path << ": " << result.error();
    }
}

// Member names are outside text: every message that quotes one shows its
// control characters escaped, never raw on the terminal.
TEST(TarMessages, QuoteOutsideTextWithControlsEscaped) {
    test::ScratchDir dir("tar_messages");
    const std::string clear = "\x1b[2J\x1b]0;owned\x07";
    const std::string shown = "\\u001b[2J\\u001b]0;owned\\u0007";
    struct Case {
        TarMember entry;
        std::string message;
    };
    const Case cases[] = {
        {{"../" + clear, "x"}, "Illegal path in archive: '../" + shown + "'"},
        {{"a/b\x01", "x"}, "Illegal path in archive: 'a/b\\u0001'"},
        {{"C1\xc2\x9b", "x"}, "Illegal path in archive: 'C1\\u009b'"},
        {{clear, "x", '2'}, "Unsupported archive member '" + shown + "'"},
    };
    for (const Case& c : cases) {
        const auto result = tar::extract_tar_to_dir({c.entry}, dir / "out");
        ASSERT_FALSE(result.ok()) << c.message;
        EXPECT_EQ(result.error(), c.message);
    }
}

TEST(TarExtract, NeverWritesThroughOrOntoALink) {
    test::ScratchDir dir("tar_links");
    const fs::path outside = dir / "outside";
    const fs::path out = dir / "out";
    fs::create_directories(outside);
    fs::create_directories(out);
    // Both links point outside: one to a folder, the other to a file that does not exist yet.
    fs::create_directory_symlink(outside, out / "linked");
    fs::create_symlink(outside / "victim", out / "file_link");

    const auto through = tar::extract_tar_to_dir({TarMember{"linked/x", "evil"}}, out);
    ASSERT_FALSE(through.ok());
    EXPECT_EQ(through.error(), "Illegal path in archive: 'linked/x'");
    const auto onto = tar::extract_tar_to_dir({TarMember{"file_link", "evil"}}, out);
    ASSERT_FALSE(onto.ok());
    EXPECT_EQ(onto.error(), "Illegal path in archive: 'file_link'");
    // Nothing reached the outside folder through either link.
    EXPECT_TRUE(fs::is_empty(outside));
}

TEST(TarExtract, RefusesLinksDevicesAndFifos) {
    test::ScratchDir dir("tar_types");
    // These are the hard link, symbolic link, character device, block device and FIFO typeflags.
    for (char type : {'1', '2', '3', '4', '6'}) {
        const auto result = tar::extract_tar_to_dir({TarMember{"member", "", type}}, dir.path());
        ASSERT_FALSE(result.ok()) << type;
        EXPECT_EQ(result.error(), "Unsupported archive member 'member'");
    }
}

TEST(TarExtract, FileSystemFailures) {
    test::ScratchDir dir("tar_fail");
    ASSERT_TRUE(platform::write_file(dir / "plain", "x").ok());
    const auto folder_is_file = tar::extract_tar_to_dir({TarMember{"a", "1"}}, dir / "plain/sub");
    ASSERT_FALSE(folder_is_file.ok());
    // Only the prefix is checked, because the text after ': ' is the system's own error message.
    EXPECT_EQ(folder_is_file.error().rfind("Could not create directory '" + platform::path_to_utf8(dir / "plain/sub") + "': ", 0),
              0u)
        << folder_is_file.error();

    // Here the blocking file sits inside the destination, and the whole message is checked.
    const auto parent_is_file = tar::extract_tar_to_dir({TarMember{"plain/inner", "1"}}, dir.path());
    ASSERT_FALSE(parent_is_file.ok());
    EXPECT_EQ(parent_is_file.error(),
              "Could not create directory '" + platform::path_to_utf8(dir / "plain") + "': Not a directory");

    fs::create_directories(dir / "taken");
    // A file member whose path is an existing folder cannot be written.
    const auto onto_folder = tar::extract_tar_to_dir({TarMember{"taken", "1"}}, dir.path());
    ASSERT_FALSE(onto_folder.ok());
    EXPECT_EQ(onto_folder.error().rfind("Could not write file '" + platform::path_to_utf8(dir / "taken") + "': ", 0), 0u)
        << onto_folder.error();
}

}  // namespace
