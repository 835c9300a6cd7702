// Finding the project's manifest from a folder upward.
#include <system_error>

#include "manifest/manifest.h"

namespace orlith {

namespace {

bool has_parent_component(const std::filesystem::path& path) {
    for (const auto& part : path) {
        if (part == "..") return true;
    }
    return false;
}

}  // namespace

std::optional<std::filesystem::path> OrlithManifest::find_in_dir_or_ancestors(
    const std::filesystem::path& start) {
    namespace fs = std::filesystem;
    fs::path dir = start;
    // Walking up "a/../b" lexically would visit "a" and the working directory,
    // neither of which encloses the folder it names.
    if (dir.is_relative() && has_parent_component(dir)) {
        std::error_code ec;
        const fs::path absolute = fs::absolute(dir, ec);
        if (!ec) dir = absolute.lexically_normal();
    }
    while (true) {
        fs::path candidate = dir / manifest::kManifestFileName;
        std::error_code ec;
        if (fs::is_regular_file(candidate, ec)) return candidate;
        // Stop after the root (or, for a relative start, after the empty path,
        // which stands for the working directory).
        if (!dir.has_relative_path()) return std::nullopt;
        fs::path parent = dir.parent_path();
        if (parent == dir) return std::nullopt;
        dir = std::move(parent);
    }
}

}  // namespace orlith
