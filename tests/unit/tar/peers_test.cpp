// Our archives against GNU tar and Python's tarfile, both ways: the same
// names and the same bytes.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "peers/peer_support.h"
#include "platform/fs.h"
#include "tar/tar.h"

using namespace orlith;
using tar::TarEntry;
namespace fs = std::filesystem;

namespace {

// Every file (path to bytes) and folder (path ending in "/") below `root`.
std::map<std::string, std::string> snapshot(const fs::path& root) {
    // Keys are paths relative to `root` with forward slashes: "root/pkg/src/main.ol" becomes
    // "pkg/src/main.ol", and the folder "root/pkg" becomes "pkg/" with empty contents.
    // check_read_back builds keys of the same form from archive members, so a whole tree compares
    // as one map.
    std::map<std::string, std::string> out;
    for (const auto& item : fs::recursive_directory_iterator(root)) {
        const std::string rel = fs::relative(item.path(), root).generic_string();
        if (item.is_directory()) {
            out[rel + "/"] = "";
        } else {
            out[rel] = platform::read_file(item.path()).value();
        }
    }
    return out;
}

// Byte i is the low byte of i * 7 + 3 (3, 10, 17, ...). The contents are therefore not all one
// value, and a shifted or cut copy compares unequal.
std::string binary(std::size_t n) {
    std::string s(n, '\0');
    for (std::size_t i = 0; i < n; ++i) s[i] = static_cast<char>(i * 7 + 3);
    return s;
}

// This is 4 + 60 + 1 + 50 = 115 bytes. With "/long_file_name.ol" added, the member path reaches
// 133 bytes, past the 100-byte ustar name field.
const std::string kLongDir = "pkg/" + std::string(60, 'd') + "/" + std::string(50, 'e');

// The tree both directions use: nested folders, an empty file, a path over
// 100 bytes, and contents around the block size.
std::vector<TarEntry> sample_entries() {
    // build_tar receives the entries in this order, and the listing tests compare each peer's
    // output with sample_names() in this same order. No folder is listed here and those tests
    // expect exactly these names, so the archive must hold file members only.
    return {
        {"pkg/orlith.toml", "[package]\nname = \"demo\"\n"},
        {"pkg/src/main.ol", "fn main() -> Int:\n    return 0\n"},
        {"pkg/empty.txt", ""},
        {"pkg/block.bin", binary(512)},
        {"pkg/block_and_one.bin", binary(513)},
        {kLongDir + "/long_file_name.ol", "deep"},
    };
}

std::map<std::string, std::string> expected_files() {
    std::map<std::string, std::string> out;
    for (const TarEntry& e : sample_entries()) out[e.path] = e.contents;
    return out;
}

// Extraction creates parent folders that the archive never names, so folder keys (those ending in
// "/") are dropped before comparing with expected_files().
std::map<std::string, std::string> files_only(std::map<std::string, std::string> tree) {
    std::erase_if(tree, [](const auto& kv) { return kv.first.back() == '/'; });
    return tree;
}

// Splits on newlines without an empty last piece: "a\nb\n" and "a\nb" both give {"a", "b"},
// "a\n\nb" keeps the empty middle line, and "" gives nothing. When no newline remains, find
// returns npos and substr takes the rest of the text.
std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t end = text.find('\n', pos);
        out.push_back(text.substr(pos, end - pos));
        if (end == std::string::npos) break;
        pos = end + 1;
    }
    return out;
}

std::vector<std::string> sample_names() {
    std::vector<std::string> names;
    for (const TarEntry& e : sample_entries()) names.push_back(e.path);
    return names;
}

TEST(TarPeers, GnuTarListsAndExtractsOurArchive) {
    test::ScratchDir dir("tar_gnu_read");
    ASSERT_TRUE(platform::write_file(dir / "ours.tar", tar::build_tar(sample_entries()).value()).ok());
    const test::PeerRun list = test::run_peer({"tar", "-tf", platform::path_to_utf8(dir / "ours.tar")});
    ASSERT_EQ(list.exit_code, 0) << list.err;
    EXPECT_EQ(lines(list.out), sample_names());

    // Extraction goes into a fresh folder so that snapshot sees only what the peer wrote.
    fs::create_directories(dir / "x");
    const test::PeerRun extract =
        test::run_peer({"tar", "-xf", platform::path_to_utf8(dir / "ours.tar"), "-C", platform::path_to_utf8(dir / "x")});
    ASSERT_EQ(extract.exit_code, 0) << extract.err;
    EXPECT_EQ(files_only(snapshot(dir / "x")), expected_files());
}

TEST(TarPeers, PythonTarfileListsAndExtractsOurArchive) {
    test::ScratchDir dir("tar_py_read");
    ASSERT_TRUE(platform::write_file(dir / "ours.tar", tar::build_tar(sample_entries()).value()).ok());
    // The script prints getnames() joined by newlines. lines() drops the final newline that print
    // adds.
    const test::PeerRun run = test::run_peer(
        {test::kPython, "-c",
         "import sys, tarfile\n"
         "with tarfile.open(sys.argv[1]) as t:\n"
         "    print('\\n'.join(t.getnames()))\n"
         "    t.extractall(sys.argv[2])\n",
         platform::path_to_utf8(dir / "ours.tar"), platform::path_to_utf8(dir / "x")});
    ASSERT_EQ(run.exit_code, 0) << run.err;
    EXPECT_EQ(lines(run.out), sample_names());
    EXPECT_EQ(files_only(snapshot(dir / "x")), expected_files());
}

// Writes the sample tree as real files under `root`.
void write_tree(const fs::path& root) {
    for (const TarEntry& e : sample_entries()) {
        const fs::path p = root / e.path;
        fs::create_directories(p.parent_path());
        ASSERT_TRUE(platform::write_file(p, e.contents).ok());
    }
    // This folder holds no files, so the peer archives must carry an explicit directory member for
    // it, and check_read_back has to reproduce that member.
    fs::create_directories(root / "pkg/empty_folder");
}

// Reads an archive written by a peer. Its member paths and contents must equal the whole source
// tree, folders included. Extracting the members must rebuild that tree and report one count per
// member.
void check_read_back(const fs::path& archive, const fs::path& source, const fs::path& out) {
    const std::string bytes = platform::read_file(archive).value();
    const auto entries = tar::parse_tar(bytes);
    ASSERT_TRUE(entries.ok()) << entries.error();
    std::map<std::string, std::string> seen;
    for (const tar::TarMember& e : *entries) {
        // Typeflag '5' is a ustar directory. A slash is added when the name lacks one, so the key
        // matches snapshot's folder keys.
        if (e.type == '5') {
            std::string name = e.path;
            if (name.back() != '/') name += "/";
            seen[name] = "";
        } else {
            seen[e.path] = e.contents;
        }
    }
    EXPECT_EQ(seen, snapshot(source));
    const auto count = tar::extract_tar_to_dir(*entries, out);
    ASSERT_TRUE(count.ok()) << count.error();
    // The count covers every member, folders as well as files.
    EXPECT_EQ(*count, entries->size());
    EXPECT_EQ(snapshot(out), snapshot(source));
}

TEST(TarPeers, WeReadGnuTarUstarArchives) {
    test::ScratchDir dir("tar_gnu_write");
    write_tree(dir / "src");
    // "-C src pkg" roots member names at "pkg", which matches the keys of the source snapshot.
    const test::PeerRun run = test::run_peer({"tar", "--format=ustar", "-cf", platform::path_to_utf8(dir / "gnu.tar"),
                                              "-C", platform::path_to_utf8(dir / "src"), "pkg"});
    ASSERT_EQ(run.exit_code, 0) << run.err;
    check_read_back(dir / "gnu.tar", dir / "src", dir / "out");
}

TEST(TarPeers, WeReadPythonTarfileUstarArchives) {
    test::ScratchDir dir("tar_py_write");
    write_tree(dir / "src");
    const test::PeerRun run = test::run_peer(
        {test::kPython, "-c",
         "import sys, tarfile\n"
         "with tarfile.open(sys.argv[1], 'w', format=tarfile.USTAR_FORMAT) as t:\n"
         "    t.add(sys.argv[2] + '/pkg', arcname='pkg')\n",
         platform::path_to_utf8(dir / "py.tar"), platform::path_to_utf8(dir / "src")});
    ASSERT_EQ(run.exit_code, 0) << run.err;
    check_read_back(dir / "py.tar", dir / "src", dir / "out");
}

}  // namespace
