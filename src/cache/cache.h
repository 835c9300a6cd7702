// The per-user package cache in the tool home: archives as downloaded
// ("archives/{name}-{version}-{sha256}.olpkg") and an unpacked copy of each
// ("unpacked/{name}/{version}/"), so a version fetched once installs into any
// project without the network. Names and versions must be plain file names;
// lookups treat any other text as not cached.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/result.h"

namespace orlith::cache {

std::filesystem::path get_cache_dir();
std::filesystem::path get_archives_cache_dir();
std::filesystem::path get_unpacked_cache_dir();

// The unpacked version folder when it holds "orlith.toml".
std::optional<std::filesystem::path> get_cached_unpacked(std::string_view name, std::string_view version);

// An archive of exactly this name and version (file names are read from
// the right: ".olpkg", an optional "-" and 64 hexadecimal digits, then
// "{name}-{version}"). With `expected`, only an archive whose SHA-256
// recomputes to it (letter case ignored).
std::optional<std::filesystem::path> get_cached_archive(std::string_view name, std::string_view version,
                                                        std::optional<std::string_view> expected = std::nullopt);

// Installs the cached version into `target`: true when installed, false
// when nothing usable is cached. With `expected` only a cached archive that
// matches it is used, never the unpacked copy, which cannot be checked.
Result<bool> install_from_cache(std::string_view name, std::string_view version,
                                const std::filesystem::path& target,
                                std::optional<std::string_view> expected = std::nullopt);

// Version texts of a package: unpacked folders first, then those only archived.
std::vector<std::string> get_cached_versions(std::string_view name);

struct CachedPackage {
    std::string name;
    std::string version;
    std::uint64_t size = 0;
};
// Every unpacked version folder with its size.
std::vector<CachedPackage> list_cached_packages();

// Removes the whole cache; the bytes it held (0 when there was none).
Result<std::uint64_t> clean_cache();

// Writes the archive bytes under the name, version and digest given.
Result<std::filesystem::path> save_archive_to_cache(std::string_view name, std::string_view version,
                                                    std::string_view sha256, std::string_view bytes);
// Replaces the unpacked copy of the version with the archive's contents;
// the copy is unpacked beside the cache's folders and moved into place whole.
Result<std::filesystem::path> save_unpacked_to_cache(std::string_view name, std::string_view version,
                                                     const std::filesystem::path& archive);
Result<std::filesystem::path> save_unpacked_bytes_to_cache(std::string_view name, std::string_view version,
                                                           std::string_view bytes);

// Bytes of the regular files below the folder; links are not followed.
std::uint64_t calculate_dir_size(const std::filesystem::path& folder);
// Copies folders and regular files; links and other entries are skipped.
Result<void> copy_directory_recursive(const std::filesystem::path& source, const std::filesystem::path& destination);

}  // namespace orlith::cache
