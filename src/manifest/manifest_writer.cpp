// Writing "orlith.toml" in the same subset the reader accepts.
#include <algorithm>
#include <string>

#include "common/toml_text.h"
#include "manifest/manifest.h"
#include "manifest/manifest_lines.h"
#include "platform/fs.h"
#include "platform/host.h"

namespace orlith {

namespace {

// The key is written raw and only the value is quoted, so callers must pass a bare TOML key.
void write_line(std::string& out, std::string_view key, std::string_view value) {
    out += key;
    out += " = ";
    out += toml_quoted(value);
    out += '\n';
}

// On a host where "\" separates path components it is written as "/";
// elsewhere it is part of a name and stays.
std::string host_separators_as_slash(std::string text) {
    if (platform::path_separator() == "\\") std::replace(text.begin(), text.end(), '\\', '/');
    return text;
}

// The empty name holds the lines before any header, so it gets no "[]" line. Stored lines are
// copied verbatim and must already be valid TOML.
void write_section(std::string& out, std::string_view name, const std::vector<std::string>& lines) {
    if (!name.empty()) {
        out += '[';
        out += name;
        out += "]\n";
    }
    for (const std::string& line : lines) {
        out += line;
        out += '\n';
    }
}

}  // namespace

// The entry is taken by value; only path and git change, to forward slashes. On a backslash host,
// path "..\lib" is recorded as "../lib". The path goes through UTF-8 to do this.
DependencyConfig manifest::recorded_form(DependencyConfig entry) {
    if (entry.path) entry.path = platform::path_from_utf8(host_separators_as_slash(platform::path_to_utf8(*entry.path)));
    if (entry.git) entry.git = host_separators_as_slash(std::move(*entry.git));
    return entry;
}

// Fields come out in a fixed order: version, path, git, tag, branch, then other_keys in stored
// order. other_keys values are already TOML text and are not quoted again.
std::vector<std::pair<std::string, std::string>> manifest::detail::dependency_fields(const DependencyConfig& dep) {
    const DependencyConfig recorded = recorded_form(dep);
    std::vector<std::pair<std::string, std::string>> fields;
    if (recorded.version) fields.emplace_back("version", toml_quoted(*recorded.version));
    if (recorded.path) fields.emplace_back("path", toml_quoted(platform::path_to_utf8(*recorded.path)));
    if (recorded.git) fields.emplace_back("git", toml_quoted(*recorded.git));
    if (recorded.tag) fields.emplace_back("tag", toml_quoted(*recorded.tag));
    if (recorded.branch) fields.emplace_back("branch", toml_quoted(*recorded.branch));
    for (const auto& [key, value] : recorded.other_keys) fields.emplace_back(key, value);
    return fields;
}

std::string manifest::detail::dependency_line(std::string_view name, const DependencyConfig& dep) {
    std::string line(name);
    line += " = ";
    // Only a dependency with nothing but a version uses the short form, name = "1.0". Adding a
    // path gives name = { version = "1.0", path = "../x" }.
    const bool version_only = dep.version && !dep.path && !dep.git && !dep.tag && !dep.branch && dep.other_keys.empty();
    if (version_only) return line + toml_quoted(*dep.version);
    const auto fields = dependency_fields(dep);
    // A dependency with no fields at all is still written, as name = {}.
    if (fields.empty()) return line + "{}";
    for (std::size_t i = 0; i < fields.size(); ++i) {
        line += i == 0 ? "{ " : ", ";
        line += fields[i].first;
        line += " = ";
        line += fields[i].second;
    }
    return line + " }";
}

std::string OrlithManifest::to_toml_string() const {
    std::string out;
    // Lines before the first header belong to no section and stay first.
    for (const auto& [name, lines] : other_sections) {
        if (name.empty()) write_section(out, name, lines);
    }
    // [package] and its name, version and entrypoint lines are always written, even when a string
    // is empty.
    out += "[package]\n";
    write_line(out, "name", package.name);
    write_line(out, "version", package.version);
    write_line(out, "entrypoint", package.entrypoint);
    out += "authors = [";
    // authors is always written, as [] when the list is empty.
    for (std::size_t i = 0; i < package.authors.size(); ++i) {
        if (i > 0) out += ", ";
        out += toml_quoted(package.authors[i]);
    }
    out += "]\n";
    if (package.description) write_line(out, "description", *package.description);
    if (package.license) write_line(out, "license", *package.license);
    if (package.repository) write_line(out, "repository", *package.repository);
    for (const auto& [key, value] : package.other_keys) {
        out += key;
        out += " = ";
        out += value;
        out += '\n';
    }
    // [dependencies] is always written, even with no entries, after a blank line.
    out += "\n[dependencies]\n";
    for (const auto& [name, dep] : dependencies) {
        out += manifest::detail::dependency_line(name, dep);
        out += '\n';
    }
    for (const auto& [name, lines] : other_sections) {
        // The headerless lines were already written first, so only named sections follow, each
        // after a blank line.
        if (name.empty()) continue;
        out += '\n';
        write_section(out, name, lines);
    }
    return out;
}

}  // namespace orlith
