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

// The dependency's line without its line feed, or nothing when it has neither
// a path, a Git location nor a version.
std::optional<std::string> dependency_line(const std::string& name, const DependencyConfig& dep) {
    std::string body;
    if (dep.path) {
        const std::string path = in_quotes(with_forward_slashes(platform::path_to_utf8(*dep.path)));
        body = dep.version ? "{ version = " + in_quotes(*dep.version) + ", path = " + path + " }"
                           : "{ path = " + path + " }";
    } else if (dep.git) {
        body = "{ git = " + in_quotes(with_forward_slashes(*dep.git));
        if (dep.tag) body += ", tag = " + in_quotes(*dep.tag);
        if (dep.branch) body += ", branch = " + in_quotes(*dep.branch);
        body += " }";
    } else if (dep.version) {
        body = in_quotes(*dep.version);
    } else {
        return std::nullopt;
    }
    return name + " = " + body;
}

}  // namespace

std::string OrlithManifest::to_toml_string() const {
    std::string out = "[package]\n";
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
    out += "\n[dependencies]\n";
    for (const auto& [name, dep] : dependencies) {
        if (auto line = dependency_line(name, dep)) {
            out += *line;
            out += '\n';
        }
    }
    return out;
}

}  // namespace orlith
