// Packing a project folder into one archive file.
#include <algorithm>
#include <system_error>

#include "bundler/bundler.h"
#include "bundler/dir_listing.h"
#include "bundler/package_name.h"
#include "checksum/sha256.h"
#include "loader/loader.h"
#include "manifest/manifest.h"
#include "pelloc/pelloc.h"
#include "platform/output_file.h"
#include "platform/fs.h"
#include "platform/utf8.h"
#include "semantics/type_checker.h"
#include "tar/tar.h"

namespace orlith::bundler {

namespace fs = std::filesystem;

namespace {

// Checked after the sources in this order, each added only when it is a regular file itself and
// not yet listed.
constexpr const char* kDocumentationFiles[] = {"README.md",   "README",      "LICENSE",
                                               "LICENSE.md", "LICENSE.txt", "CHANGELOG.md"};

// Archive member names use "/" whatever the host's separator.
std::string with_forward_slashes(std::string text) {
    std::replace(text.begin(), text.end(), '\\', '/');
    return text;
}

// symlink_status does not follow links, and an error yields a type other than regular, so a link
// or unreadable entry gives false.
bool is_regular_file_itself(const fs::path& path) {
    std::error_code ec;
    return fs::symlink_status(path, ec).type() == fs::file_type::regular;
}

// A linear scan keeps the first position; a README already reached through the includes is not
// added a second time.
void add_once(std::vector<std::string>& files, std::string path) {
    if (std::find(files.begin(), files.end(), path) == files.end()) files.push_back(std::move(path));
}

// `path` relative to `root`, "/"-separated, when every component of `root`
// begins `path`; nothing otherwise.
std::optional<std::string> relative_inside(const fs::path& path, const fs::path& root) {
    // Compares whole components, not text: root "/p/proj" and path "/p/proj/src/a.ol" give
    // "src/a.ol", while "/p/project/x" fails at "project".
    auto p = path.begin();
    for (auto r = root.begin(); r != root.end(); ++r, ++p) {
        if (r->empty()) continue;  // a trailing separator
        if (p == path.end() || *p != *r) return std::nullopt;
    }
    std::string relative;
    for (; p != path.end(); ++p) {
        if (p->empty()) continue;
        if (!relative.empty()) relative += '/';
        relative += utf8::sanitize(platform::path_to_utf8(*p));
    }
    // A path equal to the root names no file inside it.
    if (relative.empty()) return std::nullopt;
    return with_forward_slashes(relative);
}

// Loads the entry file with its includes, then type-checks the whole program; the first failure
// becomes the pack error.
Result<void> verify(const fs::path& entry, const std::string& entrypoint) {
    auto program = loader::load_program(entry);
    if (!program) {
        return err("Package verification failed while loading '" + entrypoint + "': " + program.error());
    }
    TypeChecker checker;
    if (auto checked = checker.check_program(*program); !checked) {
        return err("Package verification failed (type check error): " + checked.error().to_string());
    }
    return Ok{};
}

// The entry file and every file it includes that lies in the project.
Result<void> add_shaken_sources(const fs::path& project, const fs::path& entry, const std::string& entrypoint,
                                std::vector<std::string>& files) {
    // Both sides are normalized so the component comparison sees the same form of each path.
    const fs::path root = loader::normalize_path(project);
    if (!relative_inside(loader::normalize_path(entry), root)) {
        return err("Cannot pack: configured entrypoint '" + entrypoint + "' lies outside '" +
                   platform::path_to_utf8(project) + "'");
    }
    add_once(files, with_forward_slashes(entrypoint));
    auto included = loader::collect_included_files(entry);
    // A failure to collect the includes is not an error: only the manifest, the entry file and the
    // documentation are packed.
    if (!included) return Ok{};
    for (const fs::path& path : *included) {
        auto relative = relative_inside(loader::normalize_path(path), root);
        // Includes outside the project, dotted names and ".olbc" files are skipped, as
        // collect_dir_files skips them.
        if (!relative || relative->starts_with(".") || relative->ends_with(".olbc")) continue;
        add_once(files, std::move(*relative));
    }
    return Ok{};
}

}  // namespace

// Depth-first in name order; links and other non-regular entries are neither listed nor followed.
// With base and folder "proj/src" and prefix "src", "proj/src/lib/x.ol" becomes "src/lib/x.ol".
Result<void> collect_dir_files(const fs::path& base, const fs::path& folder, std::string_view prefix,
                               std::vector<std::string>& files) {
    auto entries = list_dir_sorted(folder);
    if (!entries) {
        return err("Could not read directory '" + platform::path_to_utf8(folder) + "': " + entries.error());
    }
    for (const ListedEntry& entry : *entries) {
        // Folders are tested too, so a dotted folder is skipped with everything under it.
        if (entry.name.starts_with(".") || entry.name.ends_with(".olbc")) continue;
        if (entry.type == fs::file_type::regular) {
            std::string relative = with_forward_slashes(
                utf8::sanitize(platform::path_to_utf8(entry.path.lexically_relative(base))));
            files.push_back(prefix.empty() ? relative : std::string(prefix) + "/" + relative);
        } else if (entry.type == fs::file_type::directory) {
            if (auto walked = collect_dir_files(base, entry.path, prefix, files); !walked) return walked;
        }
    }
    return Ok{};
}

Result<PackResult> pack_project(const fs::path& project, const PackOptions& options) {
    const std::string project_text = platform::path_to_utf8(project);
    const fs::path manifest_path = project / "orlith.toml";
    std::error_code ec;
    // An error while checking counts as not found.
    if (!fs::exists(manifest_path, ec)) {
        return err("Cannot pack: 'orlith.toml' not found in '" + project_text + "'");
    }
    auto manifest = OrlithManifest::from_file(manifest_path);
    if (!manifest) return err(std::move(manifest).error());

    PackResult result;
    result.name = std::string(utf8::trim(manifest->package.name));
    result.version = std::string(utf8::trim(manifest->package.version));
    if (result.name.empty() || result.name == "unnamed-project") {
        return err("Cannot pack: package 'name' in orlith.toml must be non-empty and descriptive");
    }
    if (result.version.empty()) return err("Cannot pack: package 'version' in orlith.toml is missing");
    // A package is added under its own name: one that adding it would
    // refuse is refused here, before anything is written.
    if (auto valid = check_plain_package_name(result.name); !valid) return err(valid.error());

    const std::string& entrypoint = manifest->package.entrypoint;
    const fs::path entry = project / platform::path_from_utf8(entrypoint);
    if (!fs::is_regular_file(entry, ec)) {
        return err("Cannot pack: configured entrypoint '" + entrypoint + "' does not exist in '" + project_text +
                   "'");
    }
    if (!options.no_verify) {
        if (auto verified = verify(entry, entrypoint); !verified) return err(verified.error());
    }

    // The list is built in the result itself; "orlith.toml" is always the first member.
    std::vector<std::string>& files = result.files;
    files.push_back("orlith.toml");
    if (options.tree_shake) {
        if (auto added = add_shaken_sources(project, entry, entrypoint, files); !added) return err(added.error());
    } else if (fs::is_directory(project / "src", ec)) {
        if (auto walked = collect_dir_files(project / "src", project / "src", "src", files); !walked) {
            return err(walked.error());
        }
    }
    for (const char* name : kDocumentationFiles) {
        if (is_regular_file_itself(project / name)) add_once(files, name);
    }

    // Each file goes into the archive as soon as it is read, so only the
    // archive is held; the sizes the files report now size it at once.
    std::vector<fs::path> paths;
    paths.reserve(files.size());
    std::size_t expected = 0;
    for (const std::string& file : files) {
        paths.push_back(project / platform::path_from_utf8(file));
        const std::uintmax_t size = fs::file_size(paths.back(), ec);
        // A size that cannot be read adds nothing to the estimate; reading that file below then
        // reports the failure.
        if (!ec) expected += tar::archived_size(static_cast<std::size_t>(size));
    }
    tar::TarWriter writer(expected);
    for (std::size_t i = 0; i < files.size(); ++i) {
        auto bytes = platform::read_file(paths[i]);
        if (!bytes) {
            return err("Could not read file '" + platform::path_to_utf8(paths[i]) + "' for bundling: " + bytes.error());
        }
        if (auto added = writer.add(files[i], *bytes); !added) return err(added.error());
    }
    std::string archive = std::move(writer).finish();
    result.raw_size = archive.size();
    std::string written = options.no_compress ? std::move(archive) : pelloc::compress_plc(archive);
    // Judged by the magic of the bytes written, not by the option.
    result.compressed = pelloc::is_pelloc_archive(written);
    result.archive_size = written.size();
    // Raw 10,000 bytes written as 2,500 gives 75.0; a raw size of 0 is skipped to avoid dividing
    // by zero.
    if (result.compressed && result.raw_size != 0) {
        result.saved_percent =
            (1.0 - static_cast<double>(result.archive_size) / static_cast<double>(result.raw_size)) * 100.0;
    }
    result.sha256 = checksum::sha256_hex(written);
    result.file_count = files.size();

    if (options.output) {
        result.archive_path = options.output->is_absolute() ? *options.output : project / *options.output;
    } else {
        // The version is checked only when it forms the default name: "demo" at "1.2.0" gives
        // "dist/demo-1.2.0.olpkg".
        if (auto valid = check_package_version(result.version); !valid) return err(valid.error());
        fs::create_directories(project / "dist", ec);
        result.archive_path = project / "dist" / platform::path_from_utf8(result.name + "-" + result.version + ".olpkg");
    }
    // Errors from making folders are left to the write, which reports them with the archive path.
    if (result.archive_path.has_parent_path()) fs::create_directories(result.archive_path.parent_path(), ec);
    if (auto saved = platform::write_output_file(result.archive_path, written); !saved) {
        return err("Could not write package to '" + platform::path_to_utf8(result.archive_path) +
                   "': " + saved.error());
    }
    return result;
}

}  // namespace orlith::bundler
