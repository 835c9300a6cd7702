// What adding and installing share: the project's files, the check that a
// record reads back, and fetching a registry package through the cache.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "common/result.h"
#include "lockfile/lockfile.h"
#include "manifest/manifest.h"

namespace orlith::package_manager::detail {

namespace fs = std::filesystem;

inline constexpr std::string_view kModulesFolder = "orlith_modules";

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
// {}, got {}", the target untouched), unpacks it into `target`, fills the
// global cache and deletes the download; returns the archive's SHA-256.
Result<std::string> download_and_unpack(std::string_view registry, const std::string& name,
                                        const std::string& version, const fs::path& temporary,
                                        const fs::path& target, std::string_view expected);

}  // namespace orlith::package_manager::detail
