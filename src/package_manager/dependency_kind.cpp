// Telling registry names, local paths and Git sources apart.
#include <span>
#include <system_error>
#include <vector>

#include "package_manager/package_manager.h"
#include "platform/fs.h"
#include "platform/host.h"
#include "platform/utf8.h"

namespace orlith::package_manager {

namespace {

// A spec beginning with any of these is read as a Git source, never as a registry name or a local
// path.
constexpr std::string_view kUrlPrefixes[] = {"https://", "http://", "git@", "ssh://", "file://"};
constexpr std::string_view kRelativePrefixes[] = {"./", ".\\", "../", "..\\"};

bool starts_with_any(std::string_view s, std::span<const std::string_view> prefixes) {
    for (std::string_view prefix : prefixes) {
        if (s.starts_with(prefix)) return true;
    }
    return false;
}

bool is_url_form(std::string_view s) { return starts_with_any(s, kUrlPrefixes); }
bool is_git_like(std::string_view s) { return is_url_form(s) || s.ends_with(".git"); }
bool is_relative_path(std::string_view s) { return starts_with_any(s, kRelativePrefixes); }

// A failing filesystem query counts as absent, because the error_code overload reports false
// instead of throwing.
bool names_existing_entry(std::string_view s) {
    std::error_code ec;
    return std::filesystem::exists(platform::path_from_utf8(s), ec);
}

// Every trailing ".git" is removed, so "lib.git.git" becomes "lib".
std::string_view without_git_suffixes(std::string_view text) {
    while (text.ends_with(".git")) text.remove_suffix(4);
    return text;
}

// The last name of a path read as this system reads it (its separators
// separate; "." and empty components are ignored; a leading drive is no
// name).
std::string path_name(std::string_view s) {
    const std::string_view separators = platform::path_separators();
    // Drive letters are only considered where a backslash also separates, as on Windows.
    const bool drives = separators.find('\\') != std::string_view::npos;
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    // The bound is inclusive so the text after the last separator is still read; a trailing
    // separator yields an empty part that is dropped, so "a/b/" names "b".
    while (start <= s.size()) {
        std::size_t end = s.find_first_of(separators, start);
        if (end == std::string_view::npos) end = s.size();
        std::string_view part = s.substr(start, end - start);
        // A drive is stripped only from the first component: "C:pkg" gives "pkg", and a bare "C:"
        // leaves nothing.
        if (drives && parts.empty() && start == 0 && part.size() >= 2 && part[1] == ':' &&
            ((part[0] >= 'A' && part[0] <= 'Z') || (part[0] >= 'a' && part[0] <= 'z'))) {
            part.remove_prefix(2);
        }
        if (!part.empty() && part != ".") parts.push_back(part);
        start = end + 1;
    }
    // With no usable last name, such as "..", "/" or invalid UTF-8, the name falls back to
    // "local_package".
    if (parts.empty() || parts.back() == ".." || !utf8::is_valid(parts.back())) return "local_package";
    return key_from_name(parts.back());
}

NormalizedDependency git_source(std::string source) {
    const std::size_t slash = source.rfind('/');
    const std::string_view last = slash == std::string::npos ? std::string_view(source)
                                                             : std::string_view(source).substr(slash + 1);
    return NormalizedDependency{key_from_name(without_git_suffixes(last)), std::move(source), false};
}

NormalizedDependency shorthand(std::string_view text) {
    // "u/my-lib" becomes the HTTPS URL of kGitHost plus "/u/my-lib.git", with key "my_lib".
    return git_source("https://" + std::string(kGitHost) + "/" + std::string(without_git_suffixes(text)) + ".git");
}

}  // namespace

std::string key_from_name(std::string_view name) {
    std::string key(name);
    for (char& c : key) {
        if (c == '-') c = '_';
    }
    return key;
}

// A forced path is never a registry spec; a bare word naming an existing file or folder is taken
// as a path.
bool is_registry_spec(std::string_view dependency, bool force_path) {
    if (force_path) return false;
    const std::string_view s = utf8::trim(dependency);
    if (is_url_form(s)) return false;
    if (s.ends_with(".git") || s.ends_with(".olpkg") || s.ends_with(".tar")) return false;
    if (is_relative_path(s)) return false;
    if (s.find_first_of("/\\") != std::string_view::npos) return false;
    return !names_existing_entry(s);
}

NormalizedDependency normalize_dependency_spec(std::string_view dependency, bool force_path) {
    const std::string_view s = utf8::trim(dependency);
    const NormalizedDependency local{path_name(s), std::string(s), true};
    // A ".git" ending keeps a relative or forced path from being taken as local here; it may still
    // become local further on if it exists.
    if (!is_git_like(s) && (force_path || is_relative_path(s))) return local;
    if (is_url_form(s)) return git_source(std::string(s));
    const std::string host_prefix = std::string(kGitHost) + "/";
    if (s.starts_with(host_prefix)) return shorthand(s.substr(host_prefix.size()));
    // An "owner/repo" form is only recognised without a leading "." or "/" and without
    // backslashes.
    if (s.find('/') != std::string_view::npos && s.front() != '.' && s.front() != '/' &&
        s.find('\\') == std::string_view::npos) {
        return shorthand(s);
    }
    if (names_existing_entry(s)) return local;
    return git_source(std::string(s));
}

}  // namespace orlith::package_manager
