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
#include "package_manager/package_manager.h"
#include "platform/folder_lock.h"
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

// Held from a command's first read of "orlith.toml" or "orlith.lock" to its
// last write, so that commands working on the same project run one after
// the other ("Could not lock the project folder '{}': {}").
Result<platform::FolderLock> lock_project(const fs::path& project, const WaitNotice& on_wait);

// "orlith.lock" of the project; an empty lock file when it cannot be read,
// unless it is a link to nothing, which is refused as such an
// "orlith.toml" is ("Could not read lockfile at '{}': {}"): the new lock
// file would take the link's place.
Result<lockfile::OrlithLockfile> read_lockfile_or_empty(const fs::path& project);

// "orlith.toml" as written and as read.
struct ManifestFile {
    std::string text;
    OrlithManifest manifest;
};
Result<ManifestFile> read_manifest_file(const fs::path& project);

// `entry` as it is recorded over an earlier entry of the same name: the
// keys this version does not know (`features = [...]`) stay.
DependencyConfig keeping_other_keys(const OrlithManifest& manifest, const std::string& name, DependencyConfig entry);

// The manifest's new text with the dependency set to `entry` (keeping the
// earlier entry's other keys), or removed without one: only that entry's
// lines change. It is refused, naming the
// entry, unless it reads back as the manifest with exactly that change.
Result<std::string> edit_manifest(const ManifestFile& file, const std::string& name,
                                  const std::optional<DependencyConfig>& entry);

// Replaces "orlith.toml" ("Could not update orlith.toml: {}").
Result<void> save_manifest_text(const fs::path& project, std::string_view text);

// A dependency name must be a TOML bare key (ASCII letters, digits, "_"
// and "-"), which every reader of orlith.toml reads as that one name: "Cannot
// record dependency '{}': a dependency name holds only ASCII letters,
// digits, '_' and '-'", with `hint` after it.
Result<void> check_dependency_name(const std::string& name, std::string_view hint);
inline constexpr std::string_view kChooseWithAs = "; choose one with --as NAME";

// What `install` records must read back, and is checked before anything is
// written: each dependency name the manifest gives follows the rule above
// (with add's message), and each text of the lock entry it makes has a form
// that both TOML and the lock file's reader read alike ("Cannot record
// dependency '{}': its source '{}' holds a control character").
Result<void> check_installable(const std::string& name, const lockfile::LockedPackage& locked);

// The values of the dependency entry and lock entry must hold no control
// character, no double quote, and not both a backslash and a single quote
// ("Cannot record dependency '{}': its path '{}' holds a double quote"),
// and the project's manifest with the entry must read back. The name is
// not checked: it may be a provisional one.
Result<void> check_recordable(const fs::path& project, const std::string& name, const DependencyConfig& entry,
                              const lockfile::LockedPackage& locked);

// Sets the entry in "orlith.toml" (and in `manifest`), then writes the lock
// file (its write errors ignored). The name is checked as well.
Result<void> store(const fs::path& project, OrlithManifest& manifest, const std::string& name,
                   const DependencyConfig& entry, lockfile::OrlithLockfile& lock, lockfile::LockedPackage locked);

// Unpacks a package archive file into `staging` (emptied first, and
// removed again through `undo` unless that is kept); returns the SHA-256 of
// the archive's bytes. `shown` names the archive in messages.
Result<std::string> unpack_to_staging(const fs::path& archive, const fs::path& staging, std::string_view shown,
                                      Rollback& undo);

// The checksum the lock file recorded for this registry version: the
// commit of the entry of that name when its tag is "v{version}" and the
// commit is 64 hexadecimal digits; empty otherwise.
std::string locked_checksum(const lockfile::OrlithLockfile& lock, std::string_view name, std::string_view version);

// True when both are the same hexadecimal digest, letter case ignored.
bool same_digest(std::string_view a, std::string_view b);

// "Checksum mismatch for package '{}' v{}! Expected {}, got {}".
std::string checksum_mismatch(const std::string& name, std::string_view version, std::string_view expected,
                              std::string_view got);

// Downloads the version into `temporary`, checks it against `expected`
// when that is not empty ("Checksum mismatch for package '{}' v{}! Expected
// {}, got {}", the target untouched), unpacks it into `target` (it must be a
// package: hold "orlith.toml"), fills the global cache and deletes the
// download; returns the archive's SHA-256. On failure the download and a
// partly filled target are removed, and `download_failed` (when given) says
// whether the registry could not be asked or gave no archive.
Result<std::string> download_and_unpack(std::string_view registry, const std::string& name,
                                        const std::string& version, const fs::path& temporary,
                                        const fs::path& target, std::string_view expected,
                                        bool* download_failed = nullptr);

}  // namespace orlith::package_manager::detail
