// The global package cache: lookups, listings, installs and cleaning, in a
// tool home made for each test.
#include <gtest/gtest.h>

#include <algorithm>

#include "cache/cache.h"
#include "checksum/sha256.h"
#include "peers/peer_support.h"
#include "platform/env.h"
#include "platform/fs.h"
#include "tar/tar.h"

using namespace orlith;
namespace fs = std::filesystem;

namespace {

// A bare tar archive holding a manifest and one source file.
std::string archive_of(const std::string& marker) {
    // Builds a tar in memory with a manifest and one source file whose content is the marker, so
    // installs can be told apart by reading that file.
    return tar::build_tar({{"orlith.toml", "[package]\nname = \"json\"\n"}, {"src/lib.ol", marker}}).value();
}

struct Cache : ::testing::Test {
    test::ScratchDir dir{"cache"};
    // Pointing ORLITH_HOME at the scratch folder keeps every cache path of the test inside it.
    void SetUp() override { ASSERT_TRUE(platform::set_env("ORLITH_HOME", (dir / "home").string()).ok()); }
    // The variable is cleared after each test so the next one starts from its own home.
    void TearDown() override { (void)platform::unset_env("ORLITH_HOME"); }

    fs::path archives() { return cache::get_archives_cache_dir(); }
    void place(const std::string& file, const std::string& bytes) {
        fs::create_directories(archives());
        ASSERT_TRUE(platform::write_file(archives() / file, bytes).ok());
    }
    std::string digest_name(const std::string& stem, const std::string& bytes) {
        // Archive file name of the form <stem>-<sha256>.olpkg, as the cache finds them by digest.
        return stem + "-" + checksum::sha256_hex(bytes) + ".olpkg";
    }
};

TEST_F(Cache, FoldersLiveInTheToolHome) {
    EXPECT_EQ(cache::get_cache_dir(), dir / "home/cache");
    EXPECT_EQ(cache::get_archives_cache_dir(), dir / "home/cache/archives");
    EXPECT_EQ(cache::get_unpacked_cache_dir(), dir / "home/cache/unpacked");
}

TEST_F(Cache, ArchiveNamesAreReadFromTheRight) {
    const std::string beta = archive_of("beta");
    // The names are split from the right, so 1.0.0-beta keeps its dash and json-tools-2.0.0
    // belongs to the package json-tools.
    place(digest_name("json-1.0.0-beta", beta), beta);
    place(digest_name("json-tools-2.0.0", beta), beta);
    place("json-0.9.0.olpkg", beta);
    // The last part here is not a digest, so the whole tail 0.8.0-notadigest is taken as the
    // version.
    place("json-0.8.0-notadigest.olpkg", beta);

    EXPECT_FALSE(cache::get_cached_archive("json", "1.0.0"));
    EXPECT_TRUE(cache::get_cached_archive("json", "1.0.0-beta"));
    EXPECT_TRUE(cache::get_cached_archive("json", "0.9.0"));
    EXPECT_TRUE(cache::get_cached_archive("json", "0.8.0-notadigest"));
    EXPECT_TRUE(cache::get_cached_archive("json-tools", "2.0.0"));
    EXPECT_TRUE(cache::get_cached_archive("json", "1.0.0-beta", checksum::sha256_hex(beta)));
    std::string upper = checksum::sha256_hex(beta);
    std::transform(upper.begin(), upper.end(), upper.begin(), ::toupper);
    // Digest matching ignores case, so the upper-case hex finds the same archive.
    EXPECT_TRUE(cache::get_cached_archive("json", "1.0.0-beta", upper));
    EXPECT_FALSE(cache::get_cached_archive("json", "1.0.0-beta", std::string(64, '0')));
    // A package name of .. finds nothing.
    EXPECT_FALSE(cache::get_cached_archive("..", "1.0.0"));

    std::vector<std::string> versions = cache::get_cached_versions("json");
    std::sort(versions.begin(), versions.end());
    // Listing by the json prefix also picks up json-tools-2.0.0, as version tools-2.0.0.
    EXPECT_EQ(versions, (std::vector<std::string>{"0.8.0-notadigest", "0.9.0", "1.0.0-beta", "tools-2.0.0"}));
}

TEST_F(Cache, InstallUnpacksArchiveThenCopiesUnpacked) {
    const std::string bytes = archive_of("first");
    ASSERT_TRUE(cache::save_archive_to_cache("json", "1.2.0", checksum::sha256_hex(bytes), bytes).ok());
    // Saving an archive does not also create an unpacked copy.
    EXPECT_FALSE(cache::get_cached_unpacked("json", "1.2.0"));

    auto first = cache::install_from_cache("json", "1.2.0", dir / "p1/json");
    ASSERT_TRUE(first.ok()) << first.error();
    EXPECT_TRUE(*first);
    EXPECT_EQ(*platform::read_file(dir / "p1/json/src/lib.ol"), "first");
    // The first install unpacks the archive and leaves an unpacked copy behind.
    ASSERT_TRUE(cache::get_cached_unpacked("json", "1.2.0"));

    // The unpacked copy is what the next install uses.
    ASSERT_TRUE(platform::write_file(cache::get_unpacked_cache_dir() / "json/1.2.0/src/lib.ol", "edited").ok());
    ASSERT_TRUE(cache::install_from_cache("json", "1.2.0", dir / "p2/json").value());
    EXPECT_EQ(*platform::read_file(dir / "p2/json/src/lib.ol"), "edited");

    // With a known checksum only the archive counts, never the unpacked copy.
    ASSERT_TRUE(cache::install_from_cache("json", "1.2.0", dir / "p3/json", checksum::sha256_hex(bytes)).value());
    EXPECT_EQ(*platform::read_file(dir / "p3/json/src/lib.ol"), "first");
    // A checksum that matches no archive gives false and creates no target folder.
    EXPECT_FALSE(cache::install_from_cache("json", "1.2.0", dir / "p4/json", std::string(64, 'f')).value());
    EXPECT_FALSE(fs::exists(dir / "p4"));

    EXPECT_FALSE(cache::install_from_cache("json", "9.9.9", dir / "p5/json").value());
    auto bad = cache::install_from_cache("json", "../../x", dir / "p6/json");
    ASSERT_FALSE(bad.ok());
    // A version that could step out of the cache folder is an error, not just a miss.
    EXPECT_EQ(bad.error(), "Invalid package version '../../x'");
}

TEST_F(Cache, TamperedArchiveIsNotInstalledWhenTheChecksumIsKnown) {
    const std::string bytes = archive_of("good");
    auto saved = cache::save_archive_to_cache("json", "1.0.0", checksum::sha256_hex(bytes), bytes);
    ASSERT_TRUE(saved.ok());
    // The saved path is the archive itself; overwriting it after saving makes its bytes differ
    // from the recorded checksum.
    ASSERT_TRUE(platform::write_file(*saved, archive_of("evil")).ok());
    EXPECT_FALSE(cache::install_from_cache("json", "1.0.0", dir / "t/json", checksum::sha256_hex(bytes)).value());
    EXPECT_FALSE(fs::exists(dir / "t/json"));
}

TEST_F(Cache, VersionsListAndClean) {
    // Cleaning a cache that does not exist yet removes zero bytes.
    EXPECT_EQ(cache::clean_cache().value(), 0u);
    const std::string bytes = archive_of("0123456789");
    ASSERT_TRUE(cache::save_unpacked_bytes_to_cache("json", "1.0.0", bytes).ok());
    ASSERT_TRUE(cache::save_archive_to_cache("json", "1.0.0", checksum::sha256_hex(bytes), bytes).ok());
    ASSERT_TRUE(cache::save_archive_to_cache("json", "2.0.0", checksum::sha256_hex(bytes), bytes).ok());
    fs::create_directories(cache::get_unpacked_cache_dir() / "json/broken");

    std::vector<std::string> versions = cache::get_cached_versions("json");
    // The vector is compared unsorted, so this order matters. 1.0.0 appears once though it has
    // both an unpacked copy and an archive, and the empty folder broken is listed too.
    EXPECT_EQ(versions, (std::vector<std::string>{"1.0.0", "broken", "2.0.0"}));
    // broken is listed as a version but not accepted as an unpacked copy.
    EXPECT_FALSE(cache::get_cached_unpacked("json", "broken"));

    const std::vector<cache::CachedPackage> listed = cache::list_cached_packages();
    ASSERT_EQ(listed.size(), 2u);
    EXPECT_EQ(listed[0].version, "1.0.0");
    // The size of 1.0.0 is the total of its unpacked files: the manifest text plus the ten-byte
    // marker.
    EXPECT_EQ(listed[0].size, std::string("[package]\nname = \"json\"\n").size() + 10);
    EXPECT_EQ(listed[1].size, 0u);

    // The cache holds no staging folder once a copy is in place.
    std::vector<std::string> top;
    for (const auto& e : fs::directory_iterator(cache::get_cache_dir())) top.push_back(e.path().filename().string());
    std::sort(top.begin(), top.end());
    EXPECT_EQ(top, (std::vector<std::string>{"archives", "unpacked"}));

    const std::uint64_t expected = cache::calculate_dir_size(cache::get_cache_dir());
    // clean_cache reports the bytes it removed, which match the size measured just before, and
    // deletes the whole cache folder.
    EXPECT_EQ(cache::clean_cache().value(), expected);
    EXPECT_FALSE(fs::exists(cache::get_cache_dir()));
}

TEST_F(Cache, SizesAndCopiesSkipLinks) {
    fs::create_directories(dir / "src/sub");
    ASSERT_TRUE(platform::write_file(dir / "src/a.txt", "12345").ok());
    ASSERT_TRUE(platform::write_file(dir / "src/sub/b.txt", "123").ok());
    ASSERT_TRUE(platform::write_file(dir / "outside.txt", std::string(1000, 'x')).ok());
    fs::create_symlink(dir / "outside.txt", dir / "src/link.txt");
    fs::create_directory_symlink(dir.path(), dir / "src/loop");
    // Only a.txt (5 bytes) and sub/b.txt (3 bytes) count; the 1000-byte file reached through a
    // link and the looping folder link are skipped.
    EXPECT_EQ(cache::calculate_dir_size(dir / "src"), 8u);
    ASSERT_TRUE(cache::copy_directory_recursive(dir / "src", dir / "copy").ok());
    EXPECT_EQ(*platform::read_file(dir / "copy/sub/b.txt"), "123");
    // symlink_status looks at the link itself rather than its target, so these checks show no link
    // of either kind was copied.
    EXPECT_FALSE(fs::exists(fs::symlink_status(dir / "copy/link.txt")));
    EXPECT_FALSE(fs::exists(fs::symlink_status(dir / "copy/loop")));
}

}  // namespace
