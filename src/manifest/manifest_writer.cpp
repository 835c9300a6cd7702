// Writing "orlith.toml" in the same subset the reader accepts.
#include <algorithm>
#include <string>

#include "manifest/manifest.h"
#include "platform/fs.h"

namespace orlith {

namespace {

// Paths and Git locations are written with forward slashes whatever the host.
std::string with_forward_slashes(std::string text) {
    std::replace(text.begin(), text.end(), '\\', '/');
    return text;
}

std::string in_quotes(std::string_view value) {
    std::string out;
    out.reserve(value.size() + 2);
    out += '"';
    out += value;
    out += '"';
    return out;
}

void write_line(std::string& out, std::string_view key, std::string_view value) {
    out += key;
    out += " = ";
    out += in_quotes(value);
    out += '\n';
}

// The dependency's line without its line feed: a plain version, or an
// inline table of every field set and every key kept from reading.
std::string dependency_line(const std::string& name, const DependencyConfig& dep) {
    const bool version_only = dep.version && !dep.path && !dep.git && !dep.tag && !dep.branch && dep.other_keys.empty();
    if (version_only) return name + " = " + in_quotes(*dep.version);
    std::string body;
    auto add = [&](std::string_view key, std::string_view value) {
        body += body.empty() ? "{ " : ", ";
        body += key;
        body += " = ";
        body += value;
    };
    if (dep.version) add("version", in_quotes(*dep.version));
    if (dep.path) add("path", in_quotes(with_forward_slashes(platform::path_to_utf8(*dep.path))));
    if (dep.git) add("git", in_quotes(with_forward_slashes(*dep.git)));
    if (dep.tag) add("tag", in_quotes(*dep.tag));
    if (dep.branch) add("branch", in_quotes(*dep.branch));
    for (const auto& [key, value] : dep.other_keys) add(key, value);
    return name + " = " + (body.empty() ? "{}" : body + " }");
}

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

std::string OrlithManifest::to_toml_string() const {
    std::string out;
    // Lines before the first header belong to no section and stay first.
    for (const auto& [name, lines] : other_sections) {
        if (name.empty()) write_section(out, name, lines);
    }
    out += "[package]\n";
    write_line(out, "name", package.name);
    write_line(out, "version", package.version);
    write_line(out, "entrypoint", package.entrypoint);
    out += "authors = [";
    for (std::size_t i = 0; i < package.authors.size(); ++i) {
        if (i > 0) out += ", ";
        out += in_quotes(package.authors[i]);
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
    out += "\n[dependencies]\n";
    for (const auto& [name, dep] : dependencies) {
        out += dependency_line(name, dep);
        out += '\n';
    }
    for (const auto& [name, lines] : other_sections) {
        if (name.empty()) continue;
        out += '\n';
        write_section(out, name, lines);
    }
    return out;
}

}  // namespace orlith
