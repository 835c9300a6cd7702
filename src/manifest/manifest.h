// The project manifest "orlith.toml": a small line-based subset of TOML with
// a [package] section and the project's dependencies.
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/result.h"

namespace orlith {

// The [package] section. A default-constructed value holds the defaults a
// manifest without the section has.
struct PackageConfig {
    std::string name = "unnamed-project";
    std::string version = "0.1.0";
    std::vector<std::string> authors;
    std::string entrypoint = "src/main.ol";  // relative to the manifest's folder
    std::optional<std::string> description;
    std::optional<std::string> license = "MIT";
    std::optional<std::string> repository;
    // Keys this version does not know, with their values as written, kept
    // so that rewriting the manifest loses nothing.
    std::vector<std::pair<std::string, std::string>> other_keys;

    bool operator==(const PackageConfig&) const = default;
};

// One dependency; which fields are set says what kind it is.
struct DependencyConfig {
    std::optional<std::string> version;
    std::optional<std::filesystem::path> path;
    std::optional<std::string> git;
    std::optional<std::string> tag;
    std::optional<std::string> branch;
    // Keys this version does not know, with their values as written.
    std::vector<std::pair<std::string, std::string>> other_keys;

    static DependencyConfig from_version(std::string version);
    static DependencyConfig from_path(std::filesystem::path path);

    bool operator==(const DependencyConfig&) const = default;
};

struct OrlithManifest {
    PackageConfig package;
    // Keyed by dependency name; std::map keeps byte order, which the writer needs.
    std::map<std::string, DependencyConfig> dependencies;
    // Sections this version does not know, in the order first met: the
    // section name ("" for lines before the first header) and its key lines
    // as written (trimmed).
    std::vector<std::pair<std::string, std::vector<std::string>>> other_sections;

    static Result<OrlithManifest> parse(std::string_view text);
    static Result<OrlithManifest> from_file(const std::filesystem::path& path);
    // The text `from_file` parses, with its read errors.
    static Result<std::string> read_text(const std::filesystem::path& path);

    // The manifest as text; values are written as they are, between double
    // quotes, or single quotes when they hold a backslash or a double quote.
    std::string to_toml_string() const;

    // The first regular file "orlith.toml" in `dir` or one of its ancestors.
    static std::optional<std::filesystem::path> find_in_dir_or_ancestors(
        const std::filesystem::path& dir);

    std::optional<std::filesystem::path> get_dependency_path(std::string_view name) const;
    std::optional<std::string> get_dependency_version(std::string_view name) const;

    bool operator==(const OrlithManifest&) const = default;
};

namespace manifest {

inline constexpr std::string_view kManifestFileName = "orlith.toml";

// A value between matching single or double quotes, without the quotes.
Result<std::string> parse_string_val(std::string_view text);

// The entry as the manifest records it: on a host where "\" separates path
// components, its path and Git location with "/" instead.
DependencyConfig recorded_form(DependencyConfig entry);

// Edits of a manifest text that reads: only the lines of the one entry
// change, every other line (comments, blank lines, order, quoting, other
// sections) stays byte for byte.
//
// The dependency set to `entry`: its first place in the text is rewritten
// in the same form (a line of [dependencies], or the key lines of its own
// [dependencies.NAME] table) and any further place is dropped; a new entry
// goes at the end of [dependencies], which is added when missing.
std::string with_dependency(std::string_view text, std::string_view name, const DependencyConfig& entry);
// Every line of the dependency dropped, its [dependencies.NAME] tables whole.
std::string without_dependency(std::string_view text, std::string_view name);

}  // namespace manifest

}  // namespace orlith
