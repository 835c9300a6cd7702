// `install` and `remove`: the whole dependency table brought into place, or
// one dependency dropped.
#include <optional>
#include <system_error>

#include "bundler/package_name.h"
#include "cache/cache.h"
#include "credentials/credentials.h"
#include "package_manager/package_manager.h"
#include "package_manager/project_files.h"
#include "platform/fs.h"
#include "platform/utf8.h"

namespace orlith::package_manager {

namespace fs = std::filesystem;
using lockfile::LockedPackage;

namespace {

// symlink_status is used, so a dangling link named orlith.toml counts as present here. An error
// while checking gives an unknown status, which also reads as absent.
Result<void> check_manifest_present(const fs::path& project) {
    std::error_code ec;
    if (!fs::exists(fs::symlink_status(project / "orlith.toml", ec))) {
        return err("No 'orlith.toml' manifest found in '" + platform::path_to_utf8(project) + "'.");
    }
    return Ok{};
}

// The lock entry install makes for a dependency of the manifest, less the
// commit or checksum its fetch tells.
LockedPackage planned_entry(const std::string& name, const DependencyConfig& entry) {
    // The order of the tests sets the precedence: path, then git, then registry version. An entry
    // naming both a path and a Git source is a path dependency. Callers must pass only entries
    // with at least one of the three set, because the registry branch dereferences version without
    // checking it. Example: version "1.2.0" gives tag "v1.2.0" with source "registry+" followed by
    // the active registry URL.
    if (entry.path) return LockedPackage{name, "path+" + platform::path_to_utf8(*entry.path)};
    if (entry.git) return LockedPackage{name, "git+" + *entry.git, std::nullopt, entry.tag, entry.branch};
    return LockedPackage{name, "registry+" + credentials::get_active_registry_url(), std::nullopt, "v" + *entry.version};
}

// The archive a path dependency was unpacked from, when the lock file says
// it came from one into its own folder of "orlith_modules".
std::optional<std::string> source_archive(const std::string& name, const fs::path& path,
                                          const lockfile::OrlithLockfile& lock) {
    // An archive is reported only when the lock entry's source starts with "archive+".
    const LockedPackage* locked = lock.find_package(name);
    constexpr std::string_view kArchive = "archive+";
    if (locked == nullptr || !locked->source.starts_with(kArchive)) return std::nullopt;
    const fs::path own_folder = fs::path(detail::kModulesFolder) / platform::path_from_utf8(name);
    // The path must name exactly "orlith_modules/<name>" after lexical normalization. For example,
    // "./orlith_modules/foo" matches for name "foo". An absolute path never matches, because
    // own_folder is relative.
    if (path.lexically_normal() != own_folder.lexically_normal()) return std::nullopt;
    // This strips the prefix: "archive+pkgs/foo.olpkg" yields "pkgs/foo.olpkg".
    return locked->source.substr(kArchive.size());
}

// Unpacks the archive again into the dependency's folder, checking it
// against the SHA-256 the lock file recorded.
Result<void> reinstall_archive(const fs::path& project, const std::string& name, const fs::path& resolved,
                               const std::string& archive_text, const std::optional<std::string>& expected) {
    const fs::path given = platform::path_from_utf8(archive_text);
    // A relative archive path is taken against the project folder, not the current directory.
    const fs::path archive = given.is_absolute() ? given : project / given;
    std::error_code ec;
    if (!fs::exists(archive, ec)) {
        return err("Path dependency '" + name + "' not found at '" + platform::path_to_utf8(resolved) +
                   "', nor its archive '" + utf8::escape_controls(archive_text) + "'");
    }
    // unpack_to_staging clears this fixed folder and registers it with undo, so any error return
    // removes a partly unpacked tree. undo is never kept: after a successful rename the staging
    // path no longer exists, so its removal has nothing to do.
    const fs::path staging = project / ".orlith_unpack_tmp";
    detail::Rollback undo;
    auto digest = detail::unpack_to_staging(archive, staging, archive_text, undo);
    if (!digest) return err(std::move(digest).error());
    // Without a recorded digest the unpacked archive is accepted unchecked. The comparison ignores
    // the case of hex letters.
    if (expected && !detail::same_digest(*expected, *digest)) {
        auto manifest = OrlithManifest::from_file(staging / "orlith.toml");
        // The staged manifest is read only to name the version in the message, and shows "?" when
        // it cannot be read.
        const std::string version = manifest ? manifest->package.version : std::string("?");
        return err(detail::checksum_mismatch(name, version, *expected, *digest));
    }
    fs::create_directories(resolved.parent_path(), ec);
    // The rename reuses ec and resets it, so only the rename's outcome decides the error.
    fs::rename(staging, resolved, ec);
    if (ec) return err("Failed to move unpacked package: " + ec.message());
    return Ok{};
}

Result<LockedPackage> install_path(const fs::path& project, const std::string& name, const DependencyConfig& entry,
                                   const lockfile::OrlithLockfile& lock) {
    const fs::path& path = *entry.path;
    // A relative dependency path is taken against the project folder.
    const fs::path resolved = path.is_absolute() ? path : project / path;
    std::error_code ec;
    // This is computed before the existence test because it also decides which lock entry is
    // returned below.
    const std::optional<std::string> archive = source_archive(name, path, lock);
    // A folder that already exists is used as it is, with no check of its contents.
    if (!fs::exists(resolved, ec)) {
        if (!archive) {
            return err("Path dependency '" + name + "' not found at '" + platform::path_to_utf8(resolved) + "'");
        }
        // find_package cannot return null here, since source_archive gave a value only after
        // finding the entry. The entry's commit holds the archive's SHA-256.
        if (auto reinstalled = reinstall_archive(project, name, resolved, *archive, lock.find_package(name)->commit);
            !reinstalled) {
            return err(reinstalled.error());
        }
    }
    // A dependency unpacked from an archive keeps the lock entry that names it.
    if (archive) return *lock.find_package(name);
    return planned_entry(name, entry);
}

Result<LockedPackage> install_git(const fs::path& modules, const std::string& name, const DependencyConfig& entry,
                                  const lockfile::OrlithLockfile& lock) {
    std::optional<std::string> pinned;
    // A commit recorded in the lock file is passed on, so the checkout is pinned to it rather than
    // to wherever the tag or branch now points.
    if (const LockedPackage* locked = lock.find_package(name); locked != nullptr) pinned = locked->commit;
    const fs::path dest = modules / platform::path_from_utf8(name);
    // A checkout this install starts and cannot finish goes again.
    detail::Rollback undo;
    std::error_code ec;
    // Removal is registered only when nothing existed at dest. A failed fresh clone is deleted,
    // while a failed fetch into an existing checkout, or at a dangling link, leaves it in place.
    if (!fs::exists(fs::symlink_status(dest, ec))) undo.remove_tree(dest);
    auto hash = clone_or_fetch_git_repo(*entry.git, dest, entry.tag, entry.branch, pinned);
    if (!hash) {
        return err("Could not install dependency '" + name + "' from '" + utf8::escape_controls(*entry.git) +
                   "': " + hash.error());
    }
    undo.keep();
    LockedPackage locked = planned_entry(name, entry);
    // The lock entry records the hash of what was actually checked out.
    locked.commit = *hash;
    return locked;
}

// Which dependency could not be downloaded, from which registry, and how
// to ask another: install has no --registry of its own.
std::string registry_failure(const std::string& name, const std::string& version, const std::string& registry,
                             const std::string& reason) {
    // For name "foo" and version "1.0" the message reads "Could not install dependency 'foo' v1.0
    // from the registry at '…': <reason>", then the hint about ORLITH_REGISTRY_URL.
    return "Could not install dependency '" + name + "' v" + version + " from the registry at '" +
           utf8::escape_controls(registry) + "': " + reason +
           "\n  install asks the registry named by ORLITH_REGISTRY_URL, else " +
           std::string(credentials::kDefaultRegistryUrl) + "; set ORLITH_REGISTRY_URL to choose another";
}

// Nothing when the dependency is already in place (its lock entry stays).
Result<std::optional<LockedPackage>> install_registry(const fs::path& project, const fs::path& modules,
                                                      const std::string& name, const DependencyConfig& entry,
                                                      const lockfile::OrlithLockfile& lock) {
    const std::string& version = *entry.version;
    const fs::path target = modules / platform::path_from_utf8(name);
    std::error_code ec;
    // Presence of the target's orlith.toml alone counts as installed; the version is not compared.
    // The empty optional tells the caller to leave the lock entry untouched.
    if (fs::exists(target / "orlith.toml", ec)) return std::optional<LockedPackage>();
    // The version is validated before it reaches the cache lookup or the download.
    if (auto valid = bundler::check_package_version(version); !valid) {
        return err("Could not install dependency '" + name + "': " + valid.error());
    }
    // This is empty when the lock has no 64-hex-digit digest for this exact version. The cache
    // then gets no digest, and download_and_unpack skips its check.
    const std::string expected = detail::locked_checksum(lock, name, version);
    std::string checksum;
    auto from_cache = cache::install_from_cache(
        name, version, target, expected.empty() ? std::nullopt : std::optional<std::string_view>(expected));
    // A cache error and a cache miss both fall through to a download.
    if (from_cache && *from_cache) {
        const LockedPackage* locked = lock.find_package(name);
        // The lock's digest is kept when there is one, otherwise the literal "cached" is recorded.
        checksum = locked != nullptr && locked->commit ? *locked->commit : "cached";
    } else {
        // The archive goes to a per-package file in the project folder, for example
        // ".orlith_install_foo.olpkg". download_and_unpack deletes it on every return.
        const fs::path download = project / platform::path_from_utf8(".orlith_install_" + name + ".olpkg");
        const std::string registry = credentials::get_active_registry_url();
        bool download_failed = false;
        auto digest = detail::download_and_unpack(registry, name, version, download, target, expected,
                                                  &download_failed);
        // Only a failure of the download itself gets the registry hint. Checksum or unpacking
        // failures are passed on as they are.
        if (!digest && download_failed) return err(registry_failure(name, version, registry, digest.error()));
        if (!digest) return err(std::move(digest).error());
        checksum = *digest;
    }
    LockedPackage locked = planned_entry(name, entry);
    locked.commit = checksum;
    return std::optional<LockedPackage>(std::move(locked));
}

}  // namespace

Result<std::uint64_t> install_dependencies(const fs::path& project, const WaitNotice& on_wait) {
    // The manifest's presence is checked before the project is locked.
    if (auto present = check_manifest_present(project); !present) return err(std::move(present).error());
    // The lock object lives until the function returns, covering every read and write below.
    auto project_lock = detail::lock_project(project, on_wait);
    if (!project_lock) return err(std::move(project_lock).error());
    auto manifest = OrlithManifest::from_file(project / "orlith.toml");
    if (!manifest) return err(std::move(manifest).error());
    // A missing lock file starts an empty lock, so every entry is fetched fresh.
    auto read_lock = detail::read_lockfile_or_empty(project);
    if (!read_lock) return err(std::move(read_lock).error());
    lockfile::OrlithLockfile& lock = *read_lock;
    // A hand-written manifest may hold what no lock file can record: that
    // is refused before anything is written.
    for (const auto& [name, entry] : manifest->dependencies) {
        // Entries with none of path, git or version are skipped here and in the install loop, and
        // are not counted.
        if (!entry.path && !entry.git && !entry.version) continue;
        // All entries are validated before orlith_modules is touched, so a bad entry anywhere
        // stops the install before anything is fetched.
        if (auto valid = detail::check_installable(name, planned_entry(name, entry)); !valid) {
            return err(valid.error());
        }
    }
    const fs::path modules = project / detail::kModulesFolder;
    std::error_code ec;
    // A failed or interrupted install leaves no "orlith_modules" it made
    // behind, with all it put there. It is registered before it is made,
    // so that no interruption falls between the two.
    detail::Rollback undo;
    // Only a wholly absent orlith_modules is created and registered for removal. An existing
    // folder, file or dangling link is left as found.
    if (fs::symlink_status(modules, ec).type() == fs::file_type::not_found) {
        undo.remove_tree(modules);
        fs::create_directories(modules, ec);
        if (ec) return err("Could not create 'orlith_modules' directory: " + ec.message());
    }
    // This counts every entry handled, including registry packages already in place.
    std::uint64_t count = 0;
    for (const auto& [name, entry] : manifest->dependencies) {
        if (!entry.path && !entry.git && !entry.version) continue;
        // The branch order matches planned_entry's precedence: path, then git, then registry.
        if (entry.path) {
            auto locked = install_path(project, name, entry, lock);
            if (!locked) return err(std::move(locked).error());
            lock.upsert_package(std::move(*locked));
        } else if (entry.git) {
            auto locked = install_git(modules, name, entry, lock);
            if (!locked) return err(std::move(locked).error());
            lock.upsert_package(std::move(*locked));
        } else {
            auto locked = install_registry(project, modules, name, entry, lock);
            if (!locked) return err(std::move(locked).error());
            // An empty optional means the package was already present, so its existing lock entry
            // stays.
            if (*locked) lock.upsert_package(std::move(**locked));
        }
        ++count;
    }
    (void)lock.save_to_file(project / "orlith.lock");
    // This is reached only after every entry succeeded. An earlier error return lets undo delete
    // the newly created orlith_modules with everything installed into it.
    undo.keep();
    return count;
}

Result<std::string> remove_dependency(const fs::path& project, std::string_view name, const WaitNotice& on_wait) {
    if (auto present = check_manifest_present(project); !present) return err(std::move(present).error());
    auto project_lock = detail::lock_project(project, on_wait);
    if (!project_lock) return err(std::move(project_lock).error());
    auto file = detail::read_manifest_file(project);
    if (!file) return err(std::move(file).error());
    // The name must match a manifest key exactly, so an alias is removed under its key, not its
    // package name.
    if (file->manifest.dependencies.find(std::string(name)) == file->manifest.dependencies.end()) {
        return err("Dependency '" + std::string(name) + "' is not present in 'orlith.toml'");
    }
    // The lock file is read before the manifest is written, so a lock read error leaves
    // orlith.toml unchanged.
    auto lock = detail::read_lockfile_or_empty(project);
    if (!lock) return err(std::move(lock).error());
    // Passing no entry asks edit_manifest for removal. The edited text is re-parsed and checked
    // before it is saved.
    auto edited = detail::edit_manifest(*file, std::string(name), std::nullopt);
    if (!edited) return err(std::move(edited).error());
    if (auto saved = detail::save_manifest_text(project, *edited); !saved) return err(saved.error());
    // A name that is no plain folder name leaves the manifest and the lock
    // file but never makes a path to delete.
    if (bundler::check_package_name(name)) {
        std::error_code ec;
        fs::remove_all(project / detail::kModulesFolder / platform::path_from_utf8(name), ec);
    }
    // The lock entry is dropped after the manifest is saved and the folder deleted.
    lock->remove_package(name);
    (void)lock->save_to_file(project / "orlith.lock");
    return "Removed dependency '" + std::string(name) + "'";
}

}  // namespace orlith::package_manager
