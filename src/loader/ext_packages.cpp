// Finding the folder and the file that an "ext:" include names: a dependency
// given by path in the nearest manifest, or a package installed under
// "orlith_modules" or "packages".
#include <string>

#include "loader/file_checks.h"
#include "loader/loader.h"
#include "manifest/manifest.h"
#include "platform/fs.h"
#include "platform/utf8.h"

namespace orlith::loader {

namespace fs = std::filesystem;

namespace {

using detail::path_exists;

bool is_file(const fs::path& path) { return detail::is_regular_file(path); }

// Package names, submodules and a package's own entrypoint come from other
// people's code; none of them may lead out of the package folder.
bool is_plain_package_name(std::string_view name) {
    // Refuses names that would resolve to the package folder itself or its parent before any path
    // is built.
    if (name.empty() || name == "." || name == "..") return false;
    // Both separators are refused on every platform, so "a/b" and "a\b" never reach a nested
    // folder.
    if (name.find_first_of("/\\") != std::string_view::npos) return false;
    // Catches a root that has no separator, such as a name that the platform reads as a drive.
    return !platform::path_from_utf8(name).has_root_path();
}

// A path stays under its base only when it has no root and no ".." part at all. "a/../b" is
// refused too, because each part is checked on its own.
bool stays_inside(const fs::path& relative) {
    if (relative.has_root_path()) return false;
    for (const fs::path& part : relative) {
        if (part == "..") return false;
    }
    return true;
}

std::string package_not_found(std::string_view package) {
    return "External module '" + utf8::escape_controls(package) +
           "' not found. Ensure it is listed under [dependencies] in 'orlith.toml' or installed in "
           "'orlith_modules/'.";
}

// Returns nullopt when the manifest fails to load or does not list the package. The caller then
// falls back to the installed-package folders instead of failing.
std::optional<fs::path> manifest_dependency_dir(const fs::path& manifest_path, const fs::path& manifest_dir,
                                                std::string_view package) {
    auto manifest = OrlithManifest::from_file(manifest_path);
    if (!manifest) return std::nullopt;
    auto path = manifest->get_dependency_path(package);
    if (!path) return std::nullopt;
    // A relative dependency path is taken from the manifest's folder, not from the folder of the
    // including file.
    return path->is_absolute() ? *path : manifest_dir / *path;
}

std::optional<fs::path> find_submodule(const fs::path& dir, std::string_view submodule) {
    const fs::path sub = platform::path_from_utf8(submodule);
    // The submodule text is checked before any candidate is built, so "../x" is refused without
    // probing the file system.
    if (!stays_inside(sub)) return std::nullopt;
    const fs::path with_ext = platform::path_from_utf8(std::string(submodule) + ".ol");
    // Probes in this order: the name as written, the name with ".ol" added, then the same two
    // under "src". The first regular file wins, so "util" is found before "util.ol".
    for (const fs::path& candidate : {dir / sub, dir / with_ext, dir / "src" / sub, dir / "src" / with_ext}) {
        if (is_file(candidate)) return candidate;
    }
    return std::nullopt;
}

std::optional<fs::path> find_entrypoint(const fs::path& dir, std::string_view package) {
    const fs::path manifest_path = dir / manifest::kManifestFileName;
    // A configured entrypoint wins only when it stays inside the package and names a regular file.
    // A manifest that fails to load, or a bad entry, falls through to the fixed candidates with no
    // error.
    if (is_file(manifest_path)) {
        auto manifest = OrlithManifest::from_file(manifest_path);
        if (manifest) {
            const fs::path entry = platform::path_from_utf8(manifest->package.entrypoint);
            if (stays_inside(entry) && is_file(dir / entry)) return dir / entry;
        }
    }
    // The fallback order is src/lib.ol, src/main.ol, lib.ol, then PACKAGE.ol when the name is
    // plain, and last main.ol.
    std::vector<fs::path> candidates = {dir / "src" / "lib.ol", dir / "src" / "main.ol", dir / "lib.ol"};
    if (is_plain_package_name(package)) {
        candidates.push_back(dir / platform::path_from_utf8(std::string(package) + ".ol"));
    }
    candidates.push_back(dir / "main.ol");
    for (const fs::path& candidate : candidates) {
        if (is_file(candidate)) return candidate;
    }
    return std::nullopt;
}

}  // namespace

Result<fs::path> resolve_ext_package_dir(std::string_view package, const fs::path& base_dir) {
    // Checked before any join, so a name such as ".." gets the same not-found message as a package
    // that is missing.
    if (!is_plain_package_name(package)) return err(package_not_found(package));
    const fs::path name = platform::path_from_utf8(package);
    if (auto manifest_path = OrlithManifest::find_in_dir_or_ancestors(base_dir)) {
        fs::path manifest_dir = manifest_path->parent_path();
        // The parent of a bare file name is empty. Using "." keeps the joins below relative to the
        // working directory.
        if (manifest_dir.empty()) manifest_dir = ".";
        auto from_manifest = manifest_dependency_dir(*manifest_path, manifest_dir, package);
        // A manifest dependency counts only when its folder exists. Otherwise orlith_modules
        // beside the manifest is tried next.
        if (from_manifest && path_exists(*from_manifest)) return *from_manifest;
        if (path_exists(manifest_dir / "orlith_modules" / name)) return manifest_dir / "orlith_modules" / name;
    }
    // Last come the folders under base_dir: orlith_modules first, then packages.
    for (const char* folder : {"orlith_modules", "packages"}) {
        if (path_exists(base_dir / folder / name)) return base_dir / folder / name;
    }
    return err(package_not_found(package));
}

Result<fs::path> resolve_ext_target_file(const fs::path& package_dir, std::string_view package,
                                         std::optional<std::string_view> submodule) {
    // Escaped once here because both error messages quote the folder.
    const std::string dir_text = utf8::escape_controls(platform::path_to_utf8(package_dir));
    // With a submodule, the entrypoint search is skipped. A missing submodule is an error even
    // when the package has an entrypoint.
    if (submodule) {
        if (auto file = find_submodule(package_dir, *submodule)) return *file;
        return err("Submodule '" + utf8::escape_controls(*submodule) + "' of package '" +
                   utf8::escape_controls(package) + "' not found in '" + dir_text + "'");
    }
    if (auto file = find_entrypoint(package_dir, package)) return *file;
    return err("Could not determine entrypoint for external package '" + utf8::escape_controls(package) + "' in '" +
               dir_text + "'. (Expected 'src/lib.ol' or configured entrypoint in orlith.toml)");
}

}  // namespace orlith::loader
