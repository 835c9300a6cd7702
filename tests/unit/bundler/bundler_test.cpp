// Packing and unpacking project folders; GNU tar reads the bare archives.
#include <gtest/gtest.h>

#include "bundler/bundler.h"
#include "bundler/package_name.h"
#include "checksum/sha256.h"
#include "pelloc/pelloc.h"
#include "peers/peer_support.h"
#include "platform/fs.h"
#include "tar/tar.h"

using namespace orlith;
namespace fs = std::filesystem;

namespace {

struct Project : ::testing::Test {
    // Every test gets its own scratch folder; the project lives in its proj subfolder.
    test::ScratchDir dir{"bundler"};
    fs::path root() { return dir / "proj"; }
    void write(const std::string& relative, const std::string& text) {
        // Parent folders are made first, so a path such as src/.git/config can be written in one
        // call.
        fs::create_directories((root() / relative).parent_path());
        ASSERT_TRUE(platform::write_file(root() / relative, text).ok());
    }
    void manifest(const std::string& name, const std::string& version = "1.2.0",
                  const std::string& entry = "src/main.ol") {
        // Writes a manifest with only the package name, version and entrypoint; each call replaces
        // the previous manifest.
        write("orlith.toml", "[package]\nname = \"" + name + "\"\nversion = \"" + version + "\"\nentrypoint = \"" +
                                 entry + "\"\n");
    }
    void SetUp() override {
        manifest("demo");
        // main.ol includes util.ol, while unused.ol is included by nothing; tree shaking tells the
        // two apart.
        write("src/main.ol", "include \"util.ol\"\n\nfn main() -> Int:\n    return helper()\n");
        write("src/util.ol", "fn helper() -> Int:\n    return 1\n");
        write("src/unused.ol", "fn spare() -> Int:\n    return 2\n");
        write("src/data/notes.txt", "not source");
        // A hidden file, a compiled .olbc file and a .git folder are placed beside the sources;
        // none of them appears in any packed file list below.
        write("src/.hidden", "x");
        write("src/old.olbc", "x");
        write("src/.git/config", "x");
        write("LICENSE", "L");
        write("README.md", "R");
    }
    // Returns "packed" on success, so an expected error message compared against it shows the real
    // outcome when packing succeeds.
    std::string pack_error(const bundler::PackOptions& options = {}) {
        auto result = bundler::pack_project(root(), options);
        return result ? std::string("packed") : result.error();
    }
};

TEST_F(Project, PacksInNameOrderAndUnpacks) {
    auto packed = bundler::pack_project(root(), {});
    ASSERT_TRUE(packed.ok()) << packed.error();
    // The manifest comes first, then source files in path order, then README.md before LICENSE.
    // The hidden file, the .olbc file and the .git folder are left out, which leaves seven files.
    EXPECT_EQ(packed->files, (std::vector<std::string>{"orlith.toml", "src/data/notes.txt", "src/main.ol",
                                                       "src/unused.ol", "src/util.ol", "README.md", "LICENSE"}));
    // With no output option the archive goes to dist/<name>-<version>.olpkg under the project
    // root.
    EXPECT_EQ(packed->archive_path, root() / "dist/demo-1.2.0.olpkg");
    EXPECT_TRUE(packed->compressed);
    EXPECT_EQ(packed->file_count, 7u);
    const std::string bytes = platform::read_file(packed->archive_path).value();
    EXPECT_EQ(packed->sha256, checksum::sha256_hex(bytes));
    EXPECT_EQ(packed->archive_size, bytes.size());
    // Compression is on by default, so the archive is smaller than the raw tar and the saving is
    // positive.
    EXPECT_GT(packed->saved_percent, 0.0);

    auto count = bundler::unpack_package(packed->archive_path, dir / "out");
    ASSERT_TRUE(count.ok()) << count.error();
    EXPECT_EQ(*count, 7u);
    EXPECT_EQ(*platform::read_file(dir / "out/src/data/notes.txt"), "not source");
    // The hidden file was never packed, so unpacking cannot create it.
    EXPECT_FALSE(fs::exists(dir / "out/src/.hidden"));

    // Packing again gives the same bytes.
    auto again = bundler::pack_project(root(), {});
    ASSERT_TRUE(again.ok());
    // Packing twice gives the same digest, so the archive bytes do not depend on when or how often
    // it is built.
    EXPECT_EQ(again->sha256, packed->sha256);
}

TEST_F(Project, TreeShakingShipsWhatTheEntryIncludes) {
    bundler::PackOptions options;
    options.tree_shake = true;
    options.output = "out/shaken.olpkg";
    auto packed = bundler::pack_project(root(), options);
    ASSERT_TRUE(packed.ok()) << packed.error();
    // Only the entry and what it includes ship, plus the manifest, README.md and LICENSE;
    // unused.ol and notes.txt are dropped.
    EXPECT_EQ(packed->files, (std::vector<std::string>{"orlith.toml", "src/main.ol", "src/util.ol", "README.md",
                                                       "LICENSE"}));
    // A relative output path is taken from the project root.
    EXPECT_EQ(packed->archive_path, root() / "out/shaken.olpkg");

    manifest("demo", "1.0.0", "../elsewhere.ol");
    ASSERT_TRUE(platform::write_file(dir / "elsewhere.ol", "fn main() -> Int:\n    return 0\n").ok());
    // no_verify skips the type check, yet an entrypoint outside the root is still refused.
    options.no_verify = true;
    EXPECT_EQ(pack_error(options), "Cannot pack: configured entrypoint '../elsewhere.ol' lies outside '" +
                                       root().string() + "'");
}

TEST_F(Project, BareTarIsReadByGnuTar) {
    bundler::PackOptions options;
    options.no_compress = true;
    auto packed = bundler::pack_project(root(), options);
    ASSERT_TRUE(packed.ok());
    // no_compress writes a bare tar: nothing is saved, and the raw size equals the archive size.
    EXPECT_FALSE(packed->compressed);
    EXPECT_EQ(packed->saved_percent, 0.0);
    EXPECT_EQ(packed->raw_size, packed->archive_size);
    fs::create_directories(dir / "gnu");
    // Runs the system tar as a separate process to show the bare archive follows the format GNU
    // tar reads.
    test::PeerRun run = test::run_peer({"tar", "-xf", packed->archive_path.string(), "-C", (dir / "gnu").string()});
    ASSERT_EQ(run.exit_code, 0) << run.err;
    EXPECT_EQ(*platform::read_file(dir / "gnu/src/util.ol"), *platform::read_file(root() / "src/util.ol"));
    // The same bare archive also unpacks with this project's own reader.
    auto count = bundler::unpack_package(packed->archive_path, dir / "ours");
    ASSERT_TRUE(count.ok());
    EXPECT_EQ(*count, 7u);
}

TEST_F(Project, LinksAreNeverFollowed) {
    ASSERT_TRUE(platform::write_file(dir / "secret.txt", "secret").ok());
    fs::create_symlink(dir / "secret.txt", root() / "src/link.txt");
    // A link to the scratch folder, which holds proj itself, would loop forever if followed.
    fs::create_directory_symlink(dir.path(), root() / "src/up");
    fs::remove(root() / "README.md");
    // Replacing README.md with a link shows that even a file packed by name is dropped once it is
    // a link, while packing still succeeds.
    fs::create_symlink(dir / "secret.txt", root() / "README.md");
    auto packed = bundler::pack_project(root(), {});
    ASSERT_TRUE(packed.ok()) << packed.error();
    for (const std::string& file : packed->files) {
        EXPECT_TRUE(file != "src/link.txt" && !file.starts_with("src/up") && file != "README.md") << file;
    }
}

TEST_F(Project, ManifestAndVerificationFailures) {
    manifest("unnamed-project");
    // A placeholder name like unnamed-project is refused as not descriptive, and so is a name of
    // spaces only.
    EXPECT_EQ(pack_error(), "Cannot pack: package 'name' in orlith.toml must be non-empty and descriptive");
    manifest("   ");
    EXPECT_EQ(pack_error(), "Cannot pack: package 'name' in orlith.toml must be non-empty and descriptive");
    manifest("demo", " ");
    // A version of only a space counts as missing.
    EXPECT_EQ(pack_error(), "Cannot pack: package 'version' in orlith.toml is missing");
    manifest("demo", "1.0", "src/none.ol");
    EXPECT_EQ(pack_error(), "Cannot pack: configured entrypoint 'src/none.ol' does not exist in '" +
                                root().string() + "'");
    // Surrounding spaces are trimmed, so this name becomes spaced (checked below) and passes the
    // name rule.
    manifest("  spaced  ", "1.0");
    write("src/main.ol", "fn main() -> Int:\n    return \"no\"\n");
    // By default packing type-checks the entry; returning a string from a function declared Int
    // fails that check.
    EXPECT_TRUE(pack_error().starts_with("Package verification failed (type check error): Type error at "))
        << pack_error();
    bundler::PackOptions options;
    options.no_verify = true;
    auto packed = bundler::pack_project(root(), options);
    ASSERT_TRUE(packed.ok());
    EXPECT_EQ(packed->name, "spaced");
    EXPECT_EQ(packed->archive_path, root() / "dist/spaced-1.0.olpkg");
    manifest("..", "1.0");
    // A name that could step out of a folder gets the short message, without the rule text that
    // my.lib gets below.
    EXPECT_EQ(pack_error(options), "Invalid package name '..'");
    // A name adding the archive would refuse, whatever file it goes to.
    manifest("my.lib", "1.0");
    const std::string rule = "': a package name holds only ASCII letters, digits, '_' and '-'";
    EXPECT_EQ(pack_error(options), "Invalid package name 'my.lib" + rule);
    bundler::PackOptions elsewhere = options;
    elsewhere.output = root() / "out.olpkg";
    // The name is refused before anything is written, even with a different output path, so no
    // out.olpkg appears.
    EXPECT_EQ(pack_error(elsewhere), "Invalid package name 'my.lib" + rule);
    EXPECT_FALSE(fs::exists(root() / "out.olpkg"));
    manifest("demo", "1/0");
    // A version with a path separator is refused as well.
    EXPECT_EQ(pack_error(options), "Invalid package version '1/0'");
    fs::remove(root() / "orlith.toml");
    EXPECT_EQ(pack_error(), "Cannot pack: 'orlith.toml' not found in '" + root().string() + "'");
}

TEST_F(Project, UnpackFailures) {
    auto missing = bundler::unpack_package(dir / "none.olpkg", dir / "o");
    ASSERT_FALSE(missing.ok());
    // A missing archive is an error, but a tiny file that is no tar unpacks to zero files without
    // one.
    EXPECT_EQ(missing.error(), "Archive file '" + (dir / "none.olpkg").string() + "' not found");
    ASSERT_TRUE(platform::write_file(dir / "short.olpkg", "tiny").ok());
    EXPECT_EQ(bundler::unpack_package(dir / "short.olpkg", dir / "o").value(), 0u);
    EXPECT_FALSE(bundler::is_pelloc_package(dir / "short.olpkg").value());
    ASSERT_TRUE(platform::write_file(dir / "p.olpkg", "plc").ok());
    // A file whose content is "plc" counts as a pelloc package, while "tiny" does not.
    EXPECT_TRUE(bundler::is_pelloc_package(dir / "p.olpkg").value());
}

TEST_F(Project, AnArchiveHoldingItsOwnNameUnpacksOverItself) {
    // The archive is held while its members are written; one of them
    // replaces the archive file itself, and every later member must still
    // come from the archive as it was.
    const std::string big(300000, 'b');
    // Runs once with a bare tar and once compressed, so both reading paths must keep the original
    // archive while writing members.
    for (const bool compressed : {false, true}) {
        const std::string tar = tar::build_tar({{"first.txt", "one"}, {"self.olpkg", "replaced"},
                                                 {"later/big.txt", big}}).value();
        const fs::path out = dir / (compressed ? "compressed" : "bare");
        fs::create_directories(out);
        ASSERT_TRUE(platform::write_file(out / "self.olpkg", compressed ? pelloc::compress_plc(tar) : tar).ok());
        auto count = bundler::unpack_package(out / "self.olpkg", out);
        ASSERT_TRUE(count.ok()) << count.error();
        EXPECT_EQ(*count, 3u);
        EXPECT_EQ(platform::read_file(out / "self.olpkg").value(), "replaced");
        EXPECT_EQ(platform::read_file(out / "later" / "big.txt").value(), big);
    }
}

TEST(PackageNames, ControlCharactersAreEscaped) {
    EXPECT_TRUE(bundler::check_package_name("json").ok());
    EXPECT_EQ(bundler::check_package_name("a\nb").error(), "Invalid package name 'a\\u000ab'");
    EXPECT_EQ(bundler::check_package_version("").error(), "Invalid package version ''");
    EXPECT_EQ(bundler::escape_controls("x\x7f\xC2\x85y"), "x\\u007f\\u0085y");
}

TEST(PackageNames, OneRuleForEveryPackageName) {
    const std::string rule = "': a package name holds only ASCII letters, digits, '_' and '-'";
    // Names with characters outside ASCII letters, digits, '_' and '-' get the long rule message.
    // The empty name and one with a slash get the short form.
    const std::pair<const char*, std::string> cases[] = {
        {"json", ""}, {"My-lib_2", ""}, {"my.lib", "Invalid package name 'my.lib" + rule},
        {"caf\xC3\xA9", "Invalid package name 'caf\xC3\xA9" + rule}, {"a b", "Invalid package name 'a b" + rule},
        {"\"q\"", "Invalid package name '\"q\"" + rule}, {"", "Invalid package name ''"},
        {"a/b", "Invalid package name 'a/b'"},
    };
    for (const auto& [name, error] : cases) {
        const auto checked = bundler::check_plain_package_name(name);
        // An empty expected error stands for acceptance, and is_plain_package_name must agree with
        // check_plain_package_name on every case.
        EXPECT_EQ(checked.ok() ? std::string() : checked.error(), error) << name;
        EXPECT_EQ(bundler::is_plain_package_name(name), error.empty()) << name;
    }
}

}  // namespace
