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

namespace orlith::package_manager {

namespace fs = std::filesystem;
using lockfile::LockedPackage;

namespace {

Result<OrlithManifest> read_manifest(const fs::path& project) {
    std::error_code ec;
    const fs::path path = project / "orlith.toml";
    if (!fs::exists(fs::symlink_status(path, ec))) {
        return err("No 'orlith.toml' manifest found in '" + platform::path_to_utf8(project) + "'.");
    }
    return OrlithManifest::from_file(path);
}

Result<LockedPackage> install_path(const fs::path& project, const std::string& name, const fs::path& path) {
    const fs::path resolved = path.is_absolute() ? path : project / path;
    std::error_code ec;
    if (!fs::exists(resolved, ec)) {
        return err("Path dependency '" + name + "' not found at '" + platform::path_to_utf8(resolved) + "'");
    }
    return LockedPackage{name, "path+" + platform::path_to_utf8(path)};
}

Result<LockedPackage> install_git(const fs::path& modules, const std::string& name, const DependencyConfig& entry,
                                  const lockfile::OrlithLockfile& lock) {
    std::optional<std::string> pinned;
    if (const LockedPackage* locked = lock.find_package(name); locked != nullptr) pinned = locked->commit;
    auto hash = clone_or_fetch_git_repo(*entry.git, modules / platform::path_from_utf8(name), entry.tag, entry.branch,
                                        pinned);
    if (!hash) return err(std::move(hash).error());
    return LockedPackage{name, "git+" + *entry.git, *hash, entry.tag, entry.branch};
}

// Nothing when the dependency is already in place (its lock entry stays).
Result<std::optional<LockedPackage>> install_registry(const fs::path& project, const fs::path& modules,
                                                      const std::string& name, const std::string& version,
                                                      const lockfile::OrlithLockfile& lock) {
    const fs::path target = modules / platform::path_from_utf8(name);
    std::error_code ec;
    if (fs::exists(target / "orlith.toml", ec)) return std::optional<LockedPackage>();
    if (auto valid = bundler::check_package_version(version); !valid) return err(valid.error());
    const std::string expected = detail::locked_checksum(lock, name, version);
    std::string checksum;
    auto from_cache = cache::install_from_cache(
        name, version, target, expected.empty() ? std::nullopt : std::optional<std::string_view>(expected));
    if (from_cache && *from_cache) {
        const LockedPackage* locked = lock.find_package(name);
        checksum = locked != nullptr && locked->commit ? *locked->commit : "cached";
    } else {
        const fs::path download = project / platform::path_from_utf8(".orlith_install_" + name + ".olpkg");
        auto digest = detail::download_and_unpack(credentials::get_active_registry_url(), name, version, download,
                                                  target, expected);
        if (!digest) return err(std::move(digest).error());
        checksum = *digest;
    }
    return std::optional<LockedPackage>(
        LockedPackage{name, "registry+" + credentials::get_active_registry_url(), checksum, "v" + version});
}

}  // namespace

Result<std::uint64_t> install_dependencies(const fs::path& project) {
    auto manifest = read_manifest(project);
    if (!manifest) return err(std::move(manifest).error());
    lockfile::OrlithLockfile lock = detail::read_lockfile_or_empty(project);
    const fs::path modules = project / detail::kModulesFolder;
    std::error_code ec;
    // An interrupted install leaves no "orlith_modules" it made empty.
    std::optional<platform::RemoveOnInterrupt> interrupted;
    if (!fs::exists(modules, ec)) {
        fs::create_directories(modules, ec);
        if (ec) return err("Could not create 'orlith_modules' directory: " + ec.message());
        interrupted.emplace(modules, platform::RemoveOnInterrupt::What::empty_folder);
    }
    std::uint64_t count = 0;
    for (const auto& [name, entry] : manifest->dependencies) {
        if (!entry.path && !entry.git && !entry.version) continue;
        if (auto valid = bundler::check_package_name(name); !valid) return err(valid.error());
        if (entry.path) {
            auto locked = install_path(project, name, *entry.path);
            if (!locked) return err(std::move(locked).error());
            lock.upsert_package(std::move(*locked));
        } else if (entry.git) {
            auto locked = install_git(modules, name, entry, lock);
            if (!locked) return err(std::move(locked).error());
            lock.upsert_package(std::move(*locked));
        } else {
            auto locked = install_registry(project, modules, name, *entry.version, lock);
            if (!locked) return err(std::move(locked).error());
            if (*locked) lock.upsert_package(std::move(**locked));
        }
        ++count;
    }
    (void)lock.save_to_file(project / "orlith.lock");
    return count;
}

Result<std::string> remove_dependency(const fs::path& project, std::string_view name) {
    auto manifest = read_manifest(project);
    if (!manifest) return err(std::move(manifest).error());
    auto found = manifest->dependencies.find(std::string(name));
    if (found == manifest->dependencies.end()) {
        return err("Dependency '" + std::string(name) + "' is not present in 'orlith.toml'");
    }
    manifest->dependencies.erase(found);
    if (auto saved = detail::save_manifest(project, *manifest); !saved) return err(saved.error());
    // A name that is no plain folder name leaves the manifest and the lock
    // file but never makes a path to delete.
    if (bundler::check_package_name(name)) {
        std::error_code ec;
        fs::remove_all(project / detail::kModulesFolder / platform::path_from_utf8(name), ec);
    }
    lockfile::OrlithLockfile lock = detail::read_lockfile_or_empty(project);
    lock.remove_package(name);
    (void)lock.save_to_file(project / "orlith.lock");
    return "Removed dependency '" + std::string(name) + "'";
}

}  // namespace orlith::package_manager
