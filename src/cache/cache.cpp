/*
 * Keeps downloaded packages in a cache under the orlith home: archives as flat
 * name-version-sha256.olpkg files, and unpacked copies as unpacked/name/version folders. Lookups
 * validate name and version before building any path, scan sorted listings, and treat a folder
 * that cannot be listed as empty. install_from_cache prefers an unpacked copy when no checksum is
 * demanded; otherwise it unpacks a matching archive and refreshes the unpacked copy from it.
 * Writers create missing folders with interrupt cleanup and build unpacked copies in a staging
 * folder that is renamed into place.
 */
#include "cache/cache.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <system_error>
#include <vector>

#include "bundler/bundler.h"
#include "bundler/dir_listing.h"
#include "bundler/package_name.h"
#include "checksum/sha256.h"
#include "credentials/credentials.h"
#include "platform/atomic_write.h"
#include "platform/file_copy.h"
#include "platform/fs.h"
#include "platform/host.h"
#include "platform/output_file.h"
#include "platform/utf8.h"

namespace orlith::cache {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kArchiveExtension = ".olpkg";
constexpr std::size_t kDigestLength = 64;

// The quiet form of check_names for lookups, where an invalid name or version just means nothing
// is cached.
bool plain_names(std::string_view name, std::string_view version) {
    return bundler::check_package_name(name).ok() && bundler::check_package_version(version).ok();
}

// A name error is reported before any version error.
Result<void> check_names(std::string_view name, std::string_view version) {
    if (auto valid = bundler::check_package_name(name); !valid) return valid;
    return bundler::check_package_version(version);
}

bool is_hex_digit(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// Only A to F are folded, which is all a hex digest comparison needs; other characters pass
// through unchanged.
std::string lower_hex(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (c >= 'A' && c <= 'F') c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
}

// "{name}-{version}" of an archive file name: ".olpkg" and then "-" with 64
// hexadecimal digits taken off the right; nothing without ".olpkg".
std::optional<std::string_view> archive_stem(std::string_view file) {
    // "json-1.2.0-" with 64 hex digits and ".olpkg" gives "json-1.2.0"; "json-1.2.0.olpkg" gives
    // the same, and a dash followed by fewer digits stays in the stem.
    if (!file.ends_with(kArchiveExtension)) return std::nullopt;
    file.remove_suffix(kArchiveExtension.size());
    // Requiring more than 64 characters leaves room for the dash, so the index size - 65 is in
    // range.
    if (file.size() > kDigestLength) {
        const std::string_view digest = file.substr(file.size() - kDigestLength);
        if (file[file.size() - kDigestLength - 1] == '-' &&
            std::all_of(digest.begin(), digest.end(), is_hex_digit)) {
            file.remove_suffix(kDigestLength + 1);
        }
    }
    return file;
}

// A folder that is missing or cannot be listed reads as empty, so lookups answer nothing instead
// of failing.
std::vector<bundler::ListedEntry> entries_of(const fs::path& folder) {
    auto entries = bundler::list_dir_sorted(folder);
    return entries ? std::move(*entries) : std::vector<bundler::ListedEntry>{};
}

// The first matching archive, with its bytes when they had to be read to
// check them.
struct FoundArchive {
    fs::path path;
    std::optional<std::string> bytes;
};

// With expected, each archive of the right stem is read and hashed until one matches; ones that
// fail to read or mismatch are skipped. The listing is sorted, so which file is chosen first is
// stable.
std::optional<FoundArchive> find_archive(std::string_view name, std::string_view version,
                                         std::optional<std::string_view> expected) {
    if (!plain_names(name, version)) return std::nullopt;
    const std::string wanted = std::string(name) + "-" + std::string(version);
    // The expected digest is lowercased before comparison with the output of sha256_hex.
    const std::string expected_hex = expected ? lower_hex(*expected) : std::string();
    for (const bundler::ListedEntry& entry : entries_of(get_archives_cache_dir())) {
        if (entry.type != fs::file_type::regular) continue;
        const auto stem = archive_stem(entry.name);
        if (!stem || *stem != wanted) continue;
        // Without a checksum the file is not opened; bytes stay empty for the caller to read
        // later.
        if (!expected) return FoundArchive{entry.path, std::nullopt};
        auto bytes = platform::read_file(entry.path);
        if (bytes && checksum::sha256_hex(*bytes) == expected_hex) return FoundArchive{entry.path, std::move(*bytes)};
    }
    return std::nullopt;
}

void remove_if_present(const fs::path& path) {
    std::error_code ec;
    fs::remove_all(path, ec);
}

// Creates `folder` and the missing folders above it. While the answer
// lives, an interruption removes those of them that are still empty, so an
// entry left half made leaves no empty folder in the cache.
std::vector<platform::RemoveOnInterrupt> create_folders(const fs::path& folder, std::error_code& ec) {
    std::vector<platform::RemoveOnInterrupt> made;
    // symlink_status counts a dangling link as present, so the walk stops there. With only the
    // cache folder present, asking for cache/archives registers just archives.
    for (fs::path at = folder; !at.empty() && !fs::exists(fs::symlink_status(at, ec)); at = at.parent_path()) {
        made.emplace_back(at, platform::RemoveOnInterrupt::What::empty_folder);
        // At a root, parent_path returns the same path, so this ends the walk there.
        if (at == at.parent_path()) break;
    }
    // Errors are left in ec for the caller; the guards are returned either way.
    fs::create_directories(folder, ec);
    return made;
}

// A fresh folder name inside the cache folder for staging an unpacked copy.
fs::path staging_folder() {
    // Process id, a per-process counter and the steady clock tick together keep stagings in this
    // or other processes from sharing a name.
    static std::atomic<unsigned> counter{0};
    const auto now = std::chrono::steady_clock::now().time_since_epoch().count();
    return get_cache_dir() / (".staging-" + std::to_string(platform::process_id()) + "-" +
                              std::to_string(counter++) + "-" + std::to_string(now));
}

}  // namespace

// All cache paths hang from the orlith home folder; clean_cache removes this one whole.
fs::path get_cache_dir() { return credentials::get_orlith_home_dir() / "cache"; }
fs::path get_archives_cache_dir() { return get_cache_dir() / "archives"; }
fs::path get_unpacked_cache_dir() { return get_cache_dir() / "unpacked"; }

// Only a folder holding orlith.toml counts, so a version folder without it is not reused.
std::optional<fs::path> get_cached_unpacked(std::string_view name, std::string_view version) {
    if (!plain_names(name, version)) return std::nullopt;
    const fs::path folder =
        get_unpacked_cache_dir() / platform::path_from_utf8(name) / platform::path_from_utf8(version);
    std::error_code ec;
    if (!fs::exists(folder / "orlith.toml", ec)) return std::nullopt;
    return folder;
}

std::optional<fs::path> get_cached_archive(std::string_view name, std::string_view version,
                                           std::optional<std::string_view> expected) {
    auto found = find_archive(name, version, expected);
    if (!found) return std::nullopt;
    return found->path;
}

Result<bool> install_from_cache(std::string_view name, std::string_view version, const fs::path& target,
                                std::optional<std::string_view> expected) {
    // Unlike the lookups, an invalid name or version here is returned as an error rather than as
    // false.
    if (auto valid = check_names(name, version); !valid) return err(valid.error());
    // An unpacked copy carries no checksum, so it is used only when none is demanded.
    if (!expected) {
        if (auto unpacked = get_cached_unpacked(name, version)) {
            // The target is removed first so no file of a previous install is left beside the
            // copied ones.
            remove_if_present(target);
            if (auto copied = copy_directory_recursive(*unpacked, target); !copied) return err(copied.error());
            return true;
        }
    }
    auto found = find_archive(name, version, expected);
    // false is a cache miss: no archive of this name and version, or none with the expected
    // digest.
    if (!found) return false;
    if (!found->bytes) {
        auto bytes = platform::read_file(found->path);
        if (!bytes) return err("Could not read archive '" + platform::path_to_utf8(found->path) + "': " + bytes.error());
        found->bytes = std::move(*bytes);
    }
    remove_if_present(target);
    // When expected was given, the bytes unpacked are the very ones already hashed, read only
    // once.
    if (auto unpacked = bundler::unpack_package_bytes(*found->bytes, target); !unpacked) {
        return err(unpacked.error());
    }
    (void)save_unpacked_bytes_to_cache(name, version, *found->bytes);
    return true;
}

std::vector<std::string> get_cached_versions(std::string_view name) {
    std::vector<std::string> versions;
    // An invalid name lists nothing rather than building a path from it.
    if (!bundler::check_package_name(name)) return versions;
    // Keeps the first occurrence and drops anything that is not a valid version, so order is
    // unpacked versions first, then archive ones.
    auto add = [&](std::string version) {
        if (!bundler::check_package_version(version)) return;
        if (std::find(versions.begin(), versions.end(), version) == versions.end()) versions.push_back(std::move(version));
    };
    for (const bundler::ListedEntry& entry : entries_of(get_unpacked_cache_dir() / platform::path_from_utf8(name))) {
        if (entry.type == fs::file_type::directory) add(entry.name);
    }
    const std::string prefix = std::string(name) + "-";
    for (const bundler::ListedEntry& entry : entries_of(get_archives_cache_dir())) {
        if (entry.type != fs::file_type::regular) continue;
        const auto stem = archive_stem(entry.name);
        // The stem is split after the name plus "-" prefix; whatever follows must still pass the
        // version check to be listed.
        if (stem && stem->starts_with(prefix)) add(std::string(stem->substr(prefix.size())));
    }
    return versions;
}

std::vector<CachedPackage> list_cached_packages() {
    std::vector<CachedPackage> packages;
    for (const bundler::ListedEntry& package : entries_of(get_unpacked_cache_dir())) {
        if (package.type != fs::file_type::directory) continue;
        for (const bundler::ListedEntry& version : entries_of(package.path)) {
            if (version.type != fs::file_type::directory) continue;
            // Only the two folder levels are listed; the size is the recursive total of regular
            // files in the version folder.
            packages.push_back(CachedPackage{package.name, version.name, calculate_dir_size(version.path)});
        }
    }
    return packages;
}

// Returns the bytes the cache held, measured before removal; no cache folder gives 0.
Result<std::uint64_t> clean_cache() {
    const fs::path folder = get_cache_dir();
    std::error_code ec;
    // symlink_status also sees a dangling link, so that too is removed.
    if (!fs::exists(fs::symlink_status(folder, ec))) return std::uint64_t{0};
    const std::uint64_t size = calculate_dir_size(folder);
    fs::remove_all(folder, ec);
    // On a failed removal the error is returned and the measured size is dropped.
    if (ec) return err("Failed to clean cache at '" + platform::path_to_utf8(folder) + "': " + ec.message());
    return size;
}

Result<fs::path> save_archive_to_cache(std::string_view name, std::string_view version, std::string_view sha256,
                                       std::string_view bytes) {
    if (auto valid = check_names(name, version); !valid) return err(valid.error());
    const fs::path folder = get_archives_cache_dir();
    std::error_code ec;
    // made must stay alive until the write finishes so an interruption can remove the folders made
    // for it.
    const auto made = create_folders(folder, ec);
    if (ec) return err("Could not create archives cache dir: " + ec.message());
    // The file name is name-version-sha256.olpkg, the form archive_stem strips back to
    // name-version.
    const std::string file = std::string(name) + "-" + std::string(version) + "-" + std::string(sha256) + ".olpkg";
    // The whole file name must also pass check_package_name, which rejects a sha256 argument that
    // does not fit it.
    if (!bundler::check_package_name(file)) return err(bundler::check_package_name(file).error());
    const fs::path path = folder / platform::path_from_utf8(file);
    if (auto written = platform::write_file_atomic(path, bytes); !written) {
        return err("Could not write archive to cache '" + platform::path_to_utf8(path) + "': " + written.error());
    }
    return path;
}

Result<fs::path> save_unpacked_to_cache(std::string_view name, std::string_view version, const fs::path& archive) {
    if (auto valid = check_names(name, version); !valid) return err(valid.error());
    std::error_code ec;
    const std::string where = platform::path_to_utf8(archive);
    // A missing or non-regular archive is reported before any read is tried.
    if (!fs::is_regular_file(archive, ec)) return err("Archive file '" + where + "' not found");
    auto bytes = platform::read_file(archive);
    if (!bytes) return err("Could not read archive '" + where + "': " + bytes.error());
    return save_unpacked_bytes_to_cache(name, version, *bytes);
}

Result<fs::path> save_unpacked_bytes_to_cache(std::string_view name, std::string_view version,
                                              std::string_view bytes) {
    if (auto valid = check_names(name, version); !valid) return err(valid.error());
    const fs::path package = get_unpacked_cache_dir() / platform::path_from_utf8(name);
    const fs::path folder = package / platform::path_from_utf8(version);
    std::error_code ec;
    // Only the package folder is created here; the version folder comes into being by the rename.
    const auto made = create_folders(package, ec);
    if (ec) return err("Could not create unpacked cache directory: " + ec.message());
    const fs::path staging = staging_folder();
    // An interrupted copy leaves no staging folder in the cache; the name is
    // this process's own, so it is registered before it exists.
    const platform::RemoveOnInterrupt interrupted(staging, platform::RemoveOnInterrupt::What::tree);
    fs::create_directories(staging, ec);
    if (ec) return err("Could not create unpacked cache directory: " + ec.message());
    // Unpacking into staging keeps a failed unpack from touching the cached version folder.
    if (auto unpacked = bundler::unpack_package_bytes(bytes, staging); !unpacked) {
        remove_if_present(staging);
        return err(unpacked.error());
    }
    // rename does not replace a non-empty folder, so an existing copy of this version is removed
    // first.
    remove_if_present(folder);
    fs::rename(staging, folder, ec);
    if (ec) {
        remove_if_present(staging);
        return err("Could not create unpacked cache directory: " + ec.message());
    }
    return folder;
}

// Recursive; entries listed as neither folder nor regular file count nothing, and a file whose
// size cannot be read is skipped.
std::uint64_t calculate_dir_size(const fs::path& folder) {
    std::uint64_t total = 0;
    for (const bundler::ListedEntry& entry : entries_of(folder)) {
        std::error_code ec;
        if (entry.type == fs::file_type::directory) {
            total += calculate_dir_size(entry.path);
        } else if (entry.type == fs::file_type::regular) {
            const std::uintmax_t size = fs::file_size(entry.path, ec);
            if (!ec) total += size;
        }
    }
    return total;
}

// Merges into destination: files of the same name are replaced, others are left, and entries other
// than folders and regular files are skipped. The first failure stops the copy, keeping what was
// copied so far.
Result<void> copy_directory_recursive(const fs::path& source, const fs::path& destination) {
    std::error_code ec;
    if (!fs::exists(destination, ec)) {
        fs::create_directories(destination, ec);
        if (ec) {
            return err("Failed to create directory '" + platform::path_to_utf8(destination) + "': " + ec.message());
        }
    }
    auto entries = bundler::list_dir_sorted(source);
    if (!entries) {
        return err("Failed to read source directory '" + platform::path_to_utf8(source) + "': " + entries.error());
    }
    for (const bundler::ListedEntry& entry : *entries) {
        const fs::path target = destination / entry.path.filename();
        if (entry.type == fs::file_type::directory) {
            // Each nested call creates its own destination, so subfolders appear as they are
            // reached.
            if (auto copied = copy_directory_recursive(entry.path, target); !copied) return copied;
        } else if (entry.type == fs::file_type::regular) {
            if (auto copied = platform::copy_file_replacing(entry.path, target); !copied) {
                return err("Failed to copy file to '" + platform::path_to_utf8(target) + "': " + copied.error());
            }
        }
    }
    return Ok{};
}

}  // namespace orlith::cache
