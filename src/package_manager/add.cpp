// `add`: one dependency fetched and recorded.
#include <system_error>

#include "bundler/package_name.h"
#include "cache/cache.h"
#include "credentials/credentials.h"
#include "package_manager/package_manager.h"
#include "package_manager/project_files.h"
#include "platform/fs.h"
#include "platform/output_file.h"
#include "platform/utf8.h"
#include "registry/api.h"
#include "semver/requirement.h"

namespace orlith::package_manager {

namespace fs = std::filesystem;
using lockfile::LockedPackage;

namespace {

struct Project {
    fs::path folder;
    OrlithManifest manifest;
    lockfile::OrlithLockfile lock;

    fs::path modules() const { return folder / detail::kModulesFolder; }
};

// The manifest must hold the key's entry exactly; checking it before
// anything is fetched spares a download that could not be recorded.
Result<void> check_early(const Project& project, const std::string& key, const DependencyConfig& entry,
                         const LockedPackage& locked) {
    if (auto valid = bundler::check_package_name(key); !valid) return valid;
    return detail::check_recordable(project.folder, key, entry, locked);
}

// Records the dependency and keeps what `undo` would remove with
// interruptions held, so that an interrupted add leaves the whole of it or
// none: never a manifest naming a folder that went, nor a folder nothing
// names.
Result<void> record(Project& project, const std::string& name, const DependencyConfig& entry,
                    const LockedPackage& locked, detail::Rollback& undo) {
    platform::HoldInterrupts hold;
    if (auto stored = detail::store(project.folder, project.manifest, name, entry, project.lock, locked); !stored)
        return stored;
    undo.keep();
    return Ok{};
}

// An archive is recorded under its own package name, whatever --as says.
constexpr std::string_view kArchiveNamed = ", and an archive is recorded under the package name its orlith.toml gives";

std::string strip_leading_non_numeric(std::string_view text) {
    while (!text.empty() && !(text.front() >= '0' && text.front() <= '9')) text.remove_prefix(1);
    return std::string(text);
}

Result<std::string> add_registry(Project& project, std::string_view dependency, const AddOptions& options) {
    const std::string_view trimmed = utf8::trim(dependency);
    std::string package_name;
    std::optional<std::string> requirement_text;
    if (const std::size_t at = trimmed.find('@'); at != std::string_view::npos) {
        package_name = std::string(utf8::trim(trimmed.substr(0, at)));
        requirement_text = std::string(utf8::trim(trimmed.substr(at + 1)));
    } else {
        package_name = std::string(trimmed);
        requirement_text = options.version;
    }
    const std::string key = options.alias ? *options.alias : key_from_name(package_name);
    if (auto valid = bundler::check_package_name(key); !valid) return err(valid.error());
    // The registry is asked for the name recorded, so no other name can stand in.
    if (auto valid = detail::check_dependency_name(key, ""); !valid) return err(valid.error());
    const std::string registry = options.registry ? *options.registry : credentials::get_active_registry_url();

    std::error_code ec;
    fs::create_directories(project.modules(), ec);
    const fs::path target = project.modules() / platform::path_from_utf8(key);

    auto requirement = requirement_text ? semver::VersionReq::parse(*requirement_text) : semver::VersionReq::any();
    if (!requirement) return err(std::move(requirement).error());

    std::vector<semver::Version> cached;
    for (const std::string& text : cache::get_cached_versions(key)) {
        if (auto version = semver::Version::parse(text)) cached.push_back(std::move(*version));
    }
    const std::optional<semver::Version> candidate = semver::resolve_best_version(*requirement, cached);

    std::string version;
    std::string expected;
    if (auto info = registry::get_package_info(registry, key)) {
        auto offered = semver::Version::parse(info->version);
        if (offered && !requirement->matches(*offered)) {
            return err("Available version '" + utf8::escape_controls(info->version) + "' for package '" + key +
                       "' does not satisfy requirement '" + (requirement_text ? *requirement_text : "*") + "'");
        }
        version = info->version;
        expected = info->checksum;
    } else if (candidate) {
        version = candidate->to_string();
    } else {
        version = requirement_text ? strip_leading_non_numeric(*requirement_text) : std::string();
        if (version.empty()) version = "0.1.0";
    }
    if (auto valid = bundler::check_package_version(version); !valid) return err(valid.error());
    if (expected.empty()) expected = detail::locked_checksum(project.lock, key, version);

    const DependencyConfig entry = DependencyConfig::from_version(version);
    LockedPackage locked{key, "registry+" + registry, std::nullopt, "v" + version};
    if (auto early = check_early(project, key, entry, locked); !early) return err(early.error());

    // A folder this add makes goes again unless the add is recorded, also
    // when it is interrupted while the cache is being filled; one that was
    // there is replaced only once the new files are in hand.
    detail::Rollback installed;
    if (!fs::exists(fs::symlink_status(target, ec))) installed.remove_tree(target);
    std::string checksum;
    std::string from;
    auto from_cache = cache::install_from_cache(
        key, version, target, expected.empty() ? std::nullopt : std::optional<std::string_view>(expected));
    if (from_cache && *from_cache) {
        checksum = expected.empty() ? "cached" : expected;
        from = "global cache";
    } else {
        const fs::path download = project.folder / platform::path_from_utf8(".orlith_pkg_" + key + ".olpkg");
        auto digest = detail::download_and_unpack(registry, key, version, download, target, expected);
        if (!digest) return err(std::move(digest).error());
        checksum = *digest;
        from = "registry";
    }
    locked.commit = checksum;
    installed.remove_tree(target);
    if (auto stored = record(project, key, entry, locked, installed); !stored) return err(stored.error());
    return "Installed package '" + key + "' v" + version + " from " + from + " (SHA-256: " + checksum + ")";
}

// The package name in a folder's manifest, when it has one that reads.
std::optional<std::string> manifest_name(const fs::path& folder) {
    std::error_code ec;
    if (!fs::exists(folder / "orlith.toml", ec)) return std::nullopt;
    auto manifest = OrlithManifest::from_file(folder / "orlith.toml");
    if (!manifest) return std::nullopt;
    return manifest->package.name;
}

Result<std::string> add_archive(Project& project, std::string_view dependency, const NormalizedDependency& normalized) {
    const fs::path archive = platform::path_from_utf8(dependency);
    const fs::path staging = project.folder / ".orlith_unpack_tmp";
    detail::Rollback undo;
    auto unpacked = detail::unpack_to_staging(archive, staging, dependency, undo);
    if (!unpacked) return err(std::move(unpacked).error());
    const std::string& digest = *unpacked;
    const std::string name = manifest_name(staging).value_or(normalized.name);
    if (auto valid = bundler::check_package_name(name); !valid) return err(valid.error());
    if (auto valid = detail::check_dependency_name(name, kArchiveNamed); !valid) return err(valid.error());
    const DependencyConfig entry = DependencyConfig::from_path("orlith_modules/" + name);
    const LockedPackage locked{name, "archive+" + std::string(dependency), digest};
    if (auto recordable = detail::check_recordable(project.folder, name, entry, locked); !recordable) {
        return err(recordable.error());
    }
    std::error_code ec;
    fs::create_directories(project.modules(), ec);
    const fs::path target = project.modules() / platform::path_from_utf8(name);
    fs::remove_all(target, ec);
    // Registered before the move, so no interruption falls between the two.
    undo.remove_tree(target);
    fs::rename(staging, target, ec);
    if (ec) return err("Failed to move unpacked package: " + ec.message());
    if (auto stored = record(project, name, entry, locked, undo); !stored) return err(stored.error());
    return "Installed package '" + name + "' from archive '" + std::string(dependency) + "' (SHA-256: " + digest + ")";
}

Result<std::string> add_local_path(Project& project, const std::string& key, std::string_view dependency,
                                   const AddOptions& options) {
    const std::string path(utf8::trim(dependency));
    const DependencyConfig entry = DependencyConfig::from_path(platform::path_from_utf8(path));
    const LockedPackage locked{key, "path+" + path};
    // A name taken from the folder's name may be any file name: --as names it.
    if (!options.alias) {
        if (auto valid = detail::check_dependency_name(key, detail::kChooseWithAs); !valid) return err(valid.error());
    }
    if (auto valid = bundler::check_package_name(key); !valid) return err(valid.error());
    if (auto stored = detail::store(project.folder, project.manifest, key, entry, project.lock, locked); !stored) {
        return err(stored.error());
    }
    return "Added local path dependency '" + key + "' -> '" + path + "'";
}

// The name of an earlier dependency of the same repository whose checkout
// is in place: adding it again refreshes that checkout.
std::optional<std::string> earlier_checkout(const Project& project, const std::string& source) {
    DependencyConfig asked;
    asked.git = source;
    const std::string written = *manifest::recorded_form(std::move(asked)).git;
    for (const auto& [name, entry] : project.manifest.dependencies) {
        if (!entry.git || (*entry.git != source && *entry.git != written) || !bundler::check_package_name(name)) {
            continue;
        }
        std::error_code ec;
        if (fs::exists(project.modules() / platform::path_from_utf8(name) / ".git", ec)) return name;
    }
    return std::nullopt;
}

Result<std::string> add_git(Project& project, const std::string& key, const NormalizedDependency& normalized,
                            const AddOptions& options) {
    DependencyConfig entry;
    entry.git = normalized.source;
    entry.tag = options.tag;
    entry.branch = options.branch;
    LockedPackage locked{key, "git+" + normalized.source, std::nullopt, options.tag, options.branch};
    // Without an alias the name is known once the repository is there.
    if (options.alias) {
        if (auto valid = bundler::check_package_name(key); !valid) return err(valid.error());
        if (auto valid = detail::check_dependency_name(key, detail::kChooseWithAs); !valid) return err(valid.error());
    }
    if (auto early = check_early(project, key, entry, locked); !early) return err(early.error());
    // The checkout ends in the folder of the name recorded, which install
    // uses: the alias when given, else the package's own name, known only
    // once the repository is there, so a new repository is cloned into a
    // staging folder first.
    std::error_code ec;
    fs::path checkout;
    if (options.alias) {
        checkout = project.modules() / platform::path_from_utf8(*options.alias);
    } else if (auto earlier = earlier_checkout(project, normalized.source)) {
        checkout = project.modules() / platform::path_from_utf8(*earlier);
    } else {
        checkout = project.folder / ".orlith_clone_tmp";
        fs::remove_all(checkout, ec);
    }
    // A checkout this add makes goes again when the add fails; one that was
    // there is only refreshed.
    detail::Rollback undo;
    const bool fresh = !fs::exists(fs::symlink_status(checkout, ec));
    if (fresh) undo.remove_tree(checkout);
    auto hash = clone_or_fetch_git_repo(normalized.source, checkout, options.tag, options.branch, std::nullopt);
    if (!hash) return err(std::move(hash).error());
    const std::string name = options.alias ? *options.alias : manifest_name(checkout).value_or(key);
    if (auto valid = bundler::check_package_name(name); !valid) return err(valid.error());
    if (auto valid = detail::check_dependency_name(name, detail::kChooseWithAs); !valid) return err(valid.error());
    locked.name = name;
    locked.commit = *hash;
    if (auto recordable = detail::check_recordable(project.folder, name, entry, locked); !recordable) {
        return err(recordable.error());
    }
    const fs::path target = project.modules() / platform::path_from_utf8(name);
    if (checkout != target) {
        fs::create_directories(project.modules(), ec);
        fs::remove_all(target, ec);
        // Registered before the move, so no interruption falls between the two.
        if (fresh) undo.remove_tree(target);
        fs::rename(checkout, target, ec);
        if (ec) return err("Failed to move the checkout to '" + platform::path_to_utf8(target) + "': " + ec.message());
    }
    if (auto stored = record(project, name, entry, locked, undo); !stored) return err(stored.error());
    return "Added external dependency '" + name + "' (commit " + *hash + ")";
}

bool is_regular_file(std::string_view dependency) {
    std::error_code ec;
    return fs::is_regular_file(platform::path_from_utf8(dependency), ec);
}

Result<std::string> add_by_kind(Project& project, std::string_view dependency, const AddOptions& options) {
    const NormalizedDependency normalized = normalize_dependency_spec(dependency, options.path);
    const std::string key = options.alias ? *options.alias : normalized.name;
    if (is_registry_spec(dependency, options.path)) return add_registry(project, dependency, options);
    if ((dependency.ends_with(".olpkg") || dependency.ends_with(".tar")) && is_regular_file(dependency)) {
        return add_archive(project, dependency, normalized);
    }
    if (normalized.is_path) return add_local_path(project, key, dependency, options);
    return add_git(project, key, normalized, options);
}

}  // namespace

Result<std::string> add_dependency(const fs::path& project_folder, std::string_view dependency, AddOptions options,
                                   const WaitNotice& on_wait) {
    std::error_code ec;
    const fs::path manifest_path = project_folder / "orlith.toml";
    if (!fs::exists(fs::symlink_status(manifest_path, ec))) {
        return err("No 'orlith.toml' manifest found in '" + platform::path_to_utf8(project_folder) +
                   "'. Run 'orlith init' first.");
    }
    auto project_lock = detail::lock_project(project_folder, on_wait);
    if (!project_lock) return err(std::move(project_lock).error());
    auto manifest = OrlithManifest::from_file(manifest_path);
    if (!manifest) return err(std::move(manifest).error());
    auto lock = detail::read_lockfile_or_empty(project_folder);
    if (!lock) return err(std::move(lock).error());
    Project project{project_folder, std::move(*manifest), std::move(*lock)};

    // A failed add leaves no "orlith_modules" it made behind.
    detail::Rollback undo;
    if (!fs::exists(project.modules(), ec)) undo.remove_if_empty(project.modules());
    auto added = add_by_kind(project, dependency, options);
    if (added) undo.keep();
    return added;
}

}  // namespace orlith::package_manager
