// Package archives (".olpkg"): a project folder packed into a ustar archive,
// wrapped in a Pelloc container unless compression is off, and unpacked
// back into a folder.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/result.h"
#include "platform/mapped_file.h"

namespace orlith::bundler {

struct PackOptions {
    std::optional<std::filesystem::path> output;  // relative: from the project folder
    bool no_verify = false;
    bool tree_shake = false;
    bool no_compress = false;
};

struct PackResult {
    std::string name;
    std::string version;
    std::filesystem::path archive_path;
    std::vector<std::string> files;  // "/"-separated, in archive order
    std::string sha256;              // of the bytes written
    std::uint64_t file_count = 0;
    std::uint64_t raw_size = 0;      // the tar archive
    std::uint64_t archive_size = 0;  // the file written
    double saved_percent = 0.0;
    bool compressed = false;
};

// Checks the manifest (and, unless `no_verify`, that the program loads and
// type-checks), then writes the archive: "orlith.toml", the sources (all of
// "src", or the entry file and what it includes), then the documentation
// files. Folders are walked in name order without following links, so the
// same tree gives the same bytes everywhere.
Result<PackResult> pack_project(const std::filesystem::path& project, const PackOptions& options);

// Extracts an archive file (container or bare tar) into `destination`;
// returns the number of members written.
Result<std::size_t> unpack_package(const std::filesystem::path& archive, const std::filesystem::path& destination);
// The bytes of an archive file, mapped into memory: "Archive file '{}' not
// found" when it is no regular file, "Could not read archive '{}': {}" when
// reading fails.
Result<platform::MappedFile> read_archive_file(const std::filesystem::path& archive);
// Extracts archive bytes the caller has read already.
Result<std::size_t> unpack_package_bytes(std::string_view bytes, const std::filesystem::path& destination);
// As unpack_package_bytes for a dependency: an archive without
// "orlith.toml" among its members is refused before anything is written
// ("Archive '{}' holds no orlith.toml: it is not a package", `shown` naming
// the archive).
Result<std::size_t> unpack_dependency_bytes(std::string_view bytes, const std::filesystem::path& destination,
                                            std::string_view shown);

// Appends the regular files under `folder` as paths relative to `base`
// ("{prefix}/{path}" when the prefix is not empty), skipping names that
// start with "." or end with ".olbc".
Result<void> collect_dir_files(const std::filesystem::path& base, const std::filesystem::path& folder,
                               std::string_view prefix, std::vector<std::string>& files);

// Whether the file starts with the Pelloc magic.
Result<bool> is_pelloc_package(const std::filesystem::path& archive);

}  // namespace orlith::bundler
