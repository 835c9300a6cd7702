/*
 * Exercises the runtime file helpers in a scratch folder named after the process id, which SetUp
 * creates fresh and TearDown removes. The tests cover the three ways a failure shows: write-like
 * calls return false, reads return empty text and sizes return -1. They also fix how bytes that
 * are not UTF-8 read back as U+FFFD and how a path with an embedded NUL names no file. They check
 * how copy, move and remove treat folders, links and a file copied onto itself.
 */
#include "runtime/files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "platform/fs.h"

namespace fs = std::filesystem;
using namespace orlith::runtime;

namespace {

class RuntimeFiles : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps concurrent runs of this suite from sharing each other's folder, and
        // remove_all first clears anything left from an earlier run with the same id.
        dir_ = fs::temp_directory_path() / ("orlith_runtime_files_" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    // Builds the UTF-8 text path of name inside the scratch folder, converting through the
    // platform path helpers in both directions so tests can pass and compare plain strings.
    std::string at(const std::string& name) const {
        return orlith::platform::path_to_utf8(dir_ / orlith::platform::path_from_utf8(name));
    }

    fs::path dir_;
};

}  // namespace

TEST_F(RuntimeFiles, WriteAppendRead) {
    // Write replaces the content, append adds to it and creates a missing file, and read returns
    // the whole content.
    EXPECT_TRUE(fs_write_to_string(at("a.txt"), "one"));
    EXPECT_TRUE(fs_append_to_string(at("a.txt"), "two"));
    EXPECT_EQ(fs_read_to_string(at("a.txt")), "onetwo");
    EXPECT_TRUE(fs_write_to_string(at("a.txt"), "x"));  // empties an existing file
    EXPECT_EQ(fs_read_to_string(at("a.txt")), "x");
    EXPECT_TRUE(fs_append_to_string(at("new.txt"), "created"));
    EXPECT_EQ(fs_read_to_string(at("new.txt")), "created");
}

TEST_F(RuntimeFiles, ReadFailuresGiveEmptyText) {
    EXPECT_EQ(fs_read_to_string(at("missing.txt")), "");
    // A folder reads as empty text just as a missing file does, so an empty result cannot tell a
    // failure from an empty file.
    EXPECT_EQ(fs_read_to_string(dir_.string()), "");
    // Write does not create missing parent folders, and a folder as the target also fails.
    EXPECT_FALSE(fs_write_to_string(at("no/such/dir/f.txt"), "x"));
    EXPECT_FALSE(fs_write_to_string(dir_.string(), "x"));
}

// Each byte that is not part of valid UTF-8 reads as U+FFFD; the rest of the
// text, line ends included, stays as it is.
TEST_F(RuntimeFiles, BytesThatAreNotUtf8ReadAsReplacementCharacters) {
    // Each case pairs the bytes written with the text read back; a stray or cut byte becomes one
    // replacement character per byte, as the two- and three-byte cases show.
    const struct {
        const char* bytes;
        const char* text;
    } cases[] = {
        {"ok\xFF", "ok\xEF\xBF\xBD"},
        {"M\xFCller;K\xF6ln\r\nSch\xE4" "fer;Ulm\n", "M\xEF\xBF\xBDller;K\xEF\xBF\xBDln\r\nSch\xEF\xBF\xBD" "fer;Ulm\n"},
        {"\xC3", "\xEF\xBF\xBD"},                               // cut at the end
        {"\xE2\x82x", "\xEF\xBF\xBD\xEF\xBF\xBDx"},           // cut before another character
        {"\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},  // a surrogate
        {"caf\xC3\xA9 \xEF\xBF\xBD", "caf\xC3\xA9 \xEF\xBF\xBD"},  // valid, U+FFFD included
    };
    // The same file is rewritten for each case, so each read sees only that case's bytes.
    for (const auto& c : cases) {
        ASSERT_TRUE(fs_write_to_string(at("bytes.txt"), c.bytes));
        EXPECT_EQ(fs_read_to_string(at("bytes.txt")), c.text) << c.bytes;
    }
}

// A write that fails at the flush or the close (a full device) is a failure.
TEST_F(RuntimeFiles, WritesToAFullDeviceFail) {
    // Writes to /dev/full fail with no space left, and the source is written first so the copy can
    // fail only on the destination side.
    if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full on this system";
    ASSERT_TRUE(fs_write_to_string(at("src.bin"), "abc"));
    EXPECT_FALSE(fs_write_to_string("/dev/full", "abc"));
    EXPECT_FALSE(fs_append_to_string("/dev/full", "abc"));
    EXPECT_FALSE(fs_copy_file(at("src.bin"), "/dev/full"));
}

TEST_F(RuntimeFiles, NulInPathNamesNoFile) {
    ASSERT_TRUE(fs_write_to_string(at("keep"), "data"));
    ASSERT_TRUE(fs_write_to_string(at("other"), "other"));
    // The NUL cuts the text, and the part before it names an existing file or folder; each call
    // must refuse the whole path instead of acting on that prefix, which the final checks confirm
    // by finding keep and other unchanged and no copy or moved file.
    const std::string cut = at("keep") + std::string(1, '\0') + "more";
    const std::string cut_dir = dir_.string() + std::string(1, '\0');
    EXPECT_FALSE(fs_remove_file(cut));
    EXPECT_FALSE(fs_file_exists(cut));
    EXPECT_FALSE(fs_write_to_string(cut, "x"));
    EXPECT_FALSE(fs_append_to_string(cut, "x"));
    EXPECT_EQ(fs_read_to_string(cut), "");
    EXPECT_EQ(fs_file_size(cut), -1);
    EXPECT_FALSE(fs_is_file(cut));
    EXPECT_FALSE(fs_copy_file(cut, at("copy")));
    EXPECT_FALSE(fs_copy_file(at("other"), cut));
    EXPECT_FALSE(fs_move_file(cut, at("moved")));
    EXPECT_FALSE(fs_move_file(at("other"), cut));
    EXPECT_FALSE(fs_is_dir(cut_dir));
    EXPECT_TRUE(fs_list_dir(cut_dir).empty());
    EXPECT_FALSE(fs_create_dir(cut_dir + "x"));
    EXPECT_EQ(fs_read_to_string(at("keep")), "data");
    EXPECT_EQ(fs_read_to_string(at("other")), "other");
    EXPECT_FALSE(fs_file_exists(at("copy")));
    EXPECT_FALSE(fs_file_exists(at("moved")));
}

TEST_F(RuntimeFiles, ExistenceAndKinds) {
    ASSERT_TRUE(fs_write_to_string(at("f"), "12345"));
    // fs_file_exists is true for folders too, while fs_is_file and fs_is_dir each accept only
    // their own kind and neither accepts a missing path.
    EXPECT_TRUE(fs_file_exists(at("f")));
    EXPECT_TRUE(fs_file_exists(dir_.string()));
    EXPECT_FALSE(fs_file_exists(at("nope")));
    EXPECT_TRUE(fs_is_file(at("f")));
    EXPECT_FALSE(fs_is_file(dir_.string()));
    EXPECT_TRUE(fs_is_dir(dir_.string()));
    EXPECT_FALSE(fs_is_dir(at("f")));
    EXPECT_FALSE(fs_is_dir(at("nope")));
    EXPECT_FALSE(fs_is_file(at("nope")));
    EXPECT_EQ(fs_file_size(at("f")), 5);
    EXPECT_EQ(fs_file_size(at("nope")), -1);
    EXPECT_GE(fs_file_size(dir_.string()), 0);  // a folder's metadata has a size too
}

TEST_F(RuntimeFiles, RemoveFileNeverRemovesAFolder) {
    ASSERT_TRUE(fs_create_dir(at("sub")));
    // An empty folder is refused, and a missing file also reports false.
    EXPECT_FALSE(fs_remove_file(at("sub")));
    EXPECT_TRUE(fs_is_dir(at("sub")));
    EXPECT_FALSE(fs_remove_file(at("missing")));
    ASSERT_TRUE(fs_write_to_string(at("f"), "x"));
    EXPECT_TRUE(fs_remove_file(at("f")));
    EXPECT_FALSE(fs_file_exists(at("f")));
    // A link to a folder is removed as a link; the folder stays.
    fs::create_directory_symlink(at("sub"), at("link"));
    EXPECT_TRUE(fs_remove_file(at("link")));
    EXPECT_TRUE(fs_is_dir(at("sub")));
}

TEST_F(RuntimeFiles, CreateDirMakesParentsAndAcceptsExisting) {
    EXPECT_TRUE(fs_create_dir(at("a/b/c")));
    EXPECT_TRUE(fs_is_dir(at("a/b/c")));
    // Creating an existing folder succeeds again, but a path that is a file, or an empty path,
    // fails.
    EXPECT_TRUE(fs_create_dir(at("a/b/c")));
    ASSERT_TRUE(fs_write_to_string(at("file"), "x"));
    EXPECT_FALSE(fs_create_dir(at("file")));
    EXPECT_FALSE(fs_create_dir(""));
}

TEST_F(RuntimeFiles, ListDir) {
    ASSERT_TRUE(fs_create_dir(at("list")));
    EXPECT_TRUE(fs_list_dir(at("list")).empty());
    ASSERT_TRUE(fs_write_to_string(at("list/b.txt"), ""));
    ASSERT_TRUE(fs_create_dir(at("list/a")));
    ASSERT_TRUE(fs_write_to_string(at("list/caf\xC3\xA9"), ""));
    // Not valid UTF-8: listed, the byte as U+FFFD.
    ASSERT_TRUE(fs_write_to_string(at("list/bad\xFFname"), ""));
    auto names = fs_list_dir(at("list"));
    // The listing order is not relied on, so names are sorted before comparing; entries are bare
    // names without the folder, subfolders included.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"a", "b.txt", "bad\xEF\xBF\xBDname", "caf\xC3\xA9"}));
    // A missing path and a regular file both list as empty, the same as an empty folder.
    EXPECT_TRUE(fs_list_dir(at("missing")).empty());
    EXPECT_TRUE(fs_list_dir(at("list/b.txt")).empty());
}

TEST_F(RuntimeFiles, CopyFile) {
    ASSERT_TRUE(fs_write_to_string(at("src"), "content"));
    EXPECT_TRUE(fs_copy_file(at("src"), at("dst")));
    EXPECT_EQ(fs_read_to_string(at("dst")), "content");
    ASSERT_TRUE(fs_write_to_string(at("src"), "newer"));
    EXPECT_TRUE(fs_copy_file(at("src"), at("dst")));  // replaces
    EXPECT_EQ(fs_read_to_string(at("dst")), "newer");
    // A failed copy from a missing source leaves no destination behind, and a folder as the source
    // is refused.
    EXPECT_FALSE(fs_copy_file(at("missing"), at("dst2")));
    EXPECT_FALSE(fs_file_exists(at("dst2")));
    ASSERT_TRUE(fs_create_dir(at("folder")));
    EXPECT_FALSE(fs_copy_file(at("folder"), at("dst3")));
}

// Opening the destination for writing would empty the source first when both name one file, so
// each spelling of the same file is refused: the same path, a path through ., a hard link, and a
// symlink as the source.
TEST_F(RuntimeFiles, CopyOntoItselfNeverEmptiesTheFile) {
    ASSERT_TRUE(fs_write_to_string(at("self"), "precious"));
    EXPECT_FALSE(fs_copy_file(at("self"), at("self")));
    EXPECT_FALSE(fs_copy_file(at("self"), at("./self")));
    fs::create_hard_link(at("self"), at("hard"));
    EXPECT_FALSE(fs_copy_file(at("self"), at("hard")));
    fs::create_symlink(at("self"), at("soft"));
    EXPECT_FALSE(fs_copy_file(at("soft"), at("self")));
    EXPECT_EQ(fs_read_to_string(at("self")), "precious");
}

TEST_F(RuntimeFiles, MoveFile) {
    ASSERT_TRUE(fs_write_to_string(at("m1"), "one"));
    ASSERT_TRUE(fs_write_to_string(at("m2"), "two"));
    // Moving onto an existing file replaces it, folders move with their contents, and a missing
    // source fails.
    EXPECT_TRUE(fs_move_file(at("m1"), at("m2")));  // replaces the destination file
    EXPECT_FALSE(fs_file_exists(at("m1")));
    EXPECT_EQ(fs_read_to_string(at("m2")), "one");
    ASSERT_TRUE(fs_create_dir(at("d1/inner")));
    EXPECT_TRUE(fs_move_file(at("d1"), at("d2")));
    EXPECT_TRUE(fs_is_dir(at("d2/inner")));
    EXPECT_FALSE(fs_move_file(at("missing"), at("x")));
}
