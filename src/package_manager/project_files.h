// What adding and installing share: the project's files, the check that a
// record reads back, and fetching a registry package through the cache.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/result.h"
#include "lockfile/lockfile.h"
#include "manifest/manifest.h"
#include "platform/output_file.h"

namespace orlith::package_manager::detail {

namespace fs = std::filesystem;

inline constexpr std::string_view kModulesFolder = "orlith_modules";

// What a step created in the project, removed again when the step fails,
// on every way out (an error returned, an exception such as running out of
// memory, or an interruption by SIGINT, SIGTERM or SIGHUP), unless `keep`
// was called.
class Rollback {
public:
    Rollback() = default;
    Rollback(const Rollback&) = delete;
    Rollback& operator=(const Rollback&) = delete;
    ~Rollback();

    // Removed whole.
    void remove_tree(fs::path path) {
        interrupted_.emplace_back(path, platform::RemoveOnInterrupt::What::tree);
        trees_.push_back(std::move(path));
    }
    // Removed when it is still empty: a folder this step made for others.
    void remove_if_empty(fs::path folder) {
        interrupted_.emplace_back(folder, platform::RemoveOnInterrupt::What::empty_folder);
        folders_.push_back(std::move(folder));
    }
    // Nothing is removed.
    void keep() {
        trees_.clear();
        folders_.clear();
        interrupted_.clear();
    }

private:
    std::vector<fs::path> trees_;
    std::vector<fs::path> folders_;
    std::vector<platform::RemoveOnInterrupt> interrupted_;
};

// "orlith.lock" of the project; an empty lock file when it cannot be read.
lockfile::OrlithLockfile read_lockfile_or_empty(const fs::path& project);

// Writes the manifest whole ("Could not update orlith.toml: {}").
Result<void> save_manifest(const fs::path& project, const OrlithManifest& manifest);

// The dependency entry and lock entry must hold no control character or
// double quote, and the manifest with the entry must read back to it.
Result<void> check_recordable(const OrlithManifest& manifest, const std::string& name, const DependencyConfig& entry,
                              const lockfile::LockedPackage& locked);

// Sets the entry, writes the manifest, then the lock file (its write errors
// ignored).
Result<void> store(const fs::path& project, OrlithManifest& manifest, const std::string& name,
                   const DependencyConfig& entry, lockfile::OrlithLockfile& lock, lockfile::LockedPackage locked);

// The checksum the lock file recorded for this registry version: the
// commit of the entry of that name when its tag is "v{version}" and the
// commit is 64 hexadecimal digits; empty otherwise.
std::string locked_checksum(const lockfile::OrlithLockfile& lock, std::string_view name, std::string_view version);

// True when both are the same hexadecimal digest, letter case ignored.
bool same_digest(std::string_view a, std::string_view b);

// Downloads the version into `temporary`, checks it against `expected`
// when that is not empty ("Checksum mismatch for package '{}' v{}! Expected
// {}, got {}", the target untouched), unpacks it into `target` (it must be a
// package: hold "orlith.toml"), fills the global cache and deletes the
// download; returns the archive's SHA-256. On failure the download and a
// partly filled target are removed.
Result<std::string> download_and_unpack(std::string_view registry, const std::string& name,
                                        const std::string& version, const fs::path& temporary,
                                        const fs::path& target, std::string_view expected);

}  // namespace orlith::package_manager::detail
