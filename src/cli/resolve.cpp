// The input of run, check, build, compile and package when none is named:
// the entry point of the manifest in the working folder.
#include <system_error>

#include "cli/cli.h"
#include "manifest/manifest.h"
#include "platform/fs.h"
#include "platform/utf8.h"

namespace orlith::cli {

Result<std::string> resolve_target_or_entrypoint(std::string_view command,
                                                 std::optional<std::string_view> explicit_path) {
    if (explicit_path) return std::string(*explicit_path);

    // Searching from the relative path "." looks in the working folder only.
    const std::optional<std::filesystem::path> manifest_path = OrlithManifest::find_in_dir_or_ancestors(".");
    if (!manifest_path) {
        return err("Error: No input file specified and no 'orlith.toml' manifest found.\nUsage: orlith " +
                   std::string(command) + " <file.ol>");
    }
    Result<OrlithManifest> manifest = OrlithManifest::from_file(*manifest_path);
    if (!manifest) return err(std::move(manifest).error());

    std::filesystem::path folder = manifest_path->parent_path();
    if (folder.empty()) folder = ".";
    const std::string& entrypoint = manifest->package.entrypoint;
    const std::filesystem::path joined = folder / platform::path_from_utf8(entrypoint);

    // A NUL would end the path early for the system, naming another file.
    const bool holds_nul = entrypoint.find('\0') != std::string::npos;
    std::error_code ec;
    if (holds_nul || !std::filesystem::exists(joined, ec)) {
        return err("Configured entrypoint '" + entrypoint + "' in '" +
                   utf8::sanitize(platform::path_to_utf8(*manifest_path)) + "' does not exist.");
    }
    return utf8::sanitize(platform::path_to_utf8(joined));
}

}  // namespace orlith::cli
