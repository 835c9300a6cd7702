// Reading "orlith.toml". The format is line based: section headers, and
// key = value lines whose values are quoted strings, a one-line `authors`
// list, or (under [dependencies]) one-line brace tables.
#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "manifest/manifest.h"
#include "manifest/manifest_lines.h"
#include "platform/fs.h"
#include "platform/utf8.h"

namespace orlith {

namespace {

// Both tests check for emptiness first, so an empty view gives false instead of reading front() or
// back().
bool starts_with(std::string_view s, char c) { return !s.empty() && s.front() == c; }
bool ends_with(std::string_view s, char c) { return !s.empty() && s.back() == c; }

// Where the quoted value that opens at `open` ends: at the next quote of
// the same kind that is followed, after blanks, by ",", "]", "}" or the end.
// A quote inside a value (the reader has no escapes) thus stays in it, and
// a comma inside a value does not split it.
std::size_t closing_quote(std::string_view text, std::size_t open) {
    const char quote = text[open];
    // Each candidate is a later quote of the same kind; there are no escapes, so a quote can only
    // be told apart as closing by what follows it.
    for (std::size_t at = text.find(quote, open + 1); at != std::string_view::npos; at = text.find(quote, at + 1)) {
        const std::size_t next = text.find_first_not_of(" \t", at + 1);
        // For `"say "hi" now"` the quote before `hi` is followed by `h` and the one after it by `
        // n`, so neither closes; only the last quote, followed by the end, does.
        if (next == std::string_view::npos || text[next] == ',' || text[next] == ']' || text[next] == '}') return at;
    }
    // An unclosed quote runs to the end of the text, which makes the caller's loop stop and put
    // everything from the last comma into one piece.
    return text.size();
}

// The trimmed, non-empty pieces of `text` between the commas that stand
// outside quoted values, brackets and braces, so that an array or a value
// holding a comma stays one piece.
std::vector<std::string_view> split_pieces(std::string_view text) {
    std::vector<std::string_view> pieces;
    std::size_t start = 0;
    // Counts open brackets and braces together, so a nested list or table stays inside the current
    // piece; a closing bracket at depth zero is ignored.
    std::size_t depth = 0;
    auto piece_until = [&](std::size_t end) {
        const std::string_view piece = utf8::trim(text.substr(start, end - start));
        if (!piece.empty()) pieces.push_back(piece);
        // The next piece starts just past the comma; after the final call `start` is one past the
        // end.
        start = end + 1;
    };
    for (std::size_t at = 0; at < text.size(); ++at) {
        const char c = text[at];
        if (c == '"' || c == '\'') {
            // Jumping to the closing quote skips any comma or bracket inside the value; the loop's
            // increment then steps past that quote.
            at = closing_quote(text, at);
        } else if (c == '[' || c == '{') {
            ++depth;
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        } else if (c == ',' && depth == 0) {
            piece_until(at);
        }
    }
    // Adds the text after the last comma; for `a,` that piece is empty and dropped, as is every
    // piece of `[,]`, so such lists give no entries.
    if (start <= text.size()) piece_until(text.size());
    return pieces;
}

// Sets the field named `key` from an already unquoted value; false for keys
// that name no field.
bool set_dependency_field(DependencyConfig& dep, std::string_view key, std::string value) {
    if (key == "version") dep.version = std::move(value);
    else if (key == "path") dep.path = platform::path_from_utf8(value);
    else if (key == "git") dep.git = std::move(value);
    else if (key == "tag") dep.tag = std::move(value);
    else if (key == "branch") dep.branch = std::move(value);
    else return false;
    return true;
}

bool is_dependency_field(std::string_view key) {
    return key == "version" || key == "path" || key == "git" || key == "tag" || key == "branch";
}

Result<std::vector<std::string>> parse_authors(std::string_view value) {
    // The size test rejects a lone `[`, which both starts with `[` and ends with `]`.
    if (!starts_with(value, '[') || !ends_with(value, ']') || value.size() < 2) {
        return err("Expected list starting with '[' and ending with ']', found: " +
                   utf8::escape_controls(value));
    }
    std::vector<std::string> authors;
    // Each author must be quoted; the first one that is not fails the whole list, and a repeated
    // `authors` key replaces the earlier list.
    for (std::string_view piece : split_pieces(value.substr(1, value.size() - 2))) {
        auto author = manifest::parse_string_val(piece);
        if (!author) return err(std::move(author).error());
        authors.push_back(std::move(*author));
    }
    return authors;
}

Result<void> apply_package_key(PackageConfig& pkg, std::string_view key, std::string_view value) {
    // Exactly one of these is set for a quoted key, so the shared parse below writes to the right
    // field; a repeated key keeps the last value.
    std::string* plain = nullptr;
    std::optional<std::string>* optional = nullptr;
    if (key == "name") plain = &pkg.name;
    else if (key == "version") plain = &pkg.version;
    else if (key == "entrypoint") plain = &pkg.entrypoint;
    else if (key == "description") optional = &pkg.description;
    else if (key == "license") optional = &pkg.license;
    else if (key == "repository") optional = &pkg.repository;
    else if (key == "authors") {
        auto authors = parse_authors(value);
        if (!authors) return err(std::move(authors).error());
        pkg.authors = std::move(*authors);
        return Ok{};
    } else {
        // The value is stored as scanned (trimmed, still quoted), unlike the parsed values of
        // known keys.
        pkg.other_keys.emplace_back(key, value);
        return Ok{};
    }
    auto text = manifest::parse_string_val(value);
    if (!text) return err(std::move(text).error());
    if (plain) *plain = std::move(*text);
    else *optional = std::move(*text);
    return Ok{};
}

std::string version_or_table_error(std::string_view value) {
    return "Expected string version or { inline table }, found: " + std::string(value);
}

Result<DependencyConfig> parse_inline_table(std::string_view value) {
    // The caller has already checked that the value starts with `{`; this checks that it closes,
    // so `{` alone is refused.
    if (!ends_with(value, '}') || value.size() < 2) return err(version_or_table_error(value));
    DependencyConfig dep;
    for (std::string_view piece : split_pieces(value.substr(1, value.size() - 2))) {
        // Only the first `=` splits the piece, so a value may itself hold `=`.
        const std::size_t eq = piece.find('=');
        if (eq == std::string_view::npos) {
            return err("Malformed dependency table entry: '" + utf8::escape_controls(piece) + "'");
        }
        const std::string_view key = utf8::trim(piece.substr(0, eq));
        const std::string_view raw = piece.substr(eq + 1);
        // A key this version does not know keeps its value as written.
        if (!is_dependency_field(key)) {
            dep.other_keys.emplace_back(key, utf8::trim(raw));
            continue;
        }
        auto text = manifest::parse_string_val(raw);
        if (!text) return err(std::move(text).error());
        // The result is not checked because `is_dependency_field` has just confirmed the key names
        // a field; a repeated key in one table keeps the last value.
        set_dependency_field(dep, key, std::move(*text));
    }
    return dep;
}

Result<DependencyConfig> parse_dependency_value(std::string_view raw) {
    const std::string_view value = utf8::trim(raw);
    // A value that is neither quoted nor braced, such as `1.0`, fails with the same message as an
    // empty one.
    if (value.empty()) return err(version_or_table_error(value));
    const char first = value.front();
    if ((first == '\'' || first == '"') && value.back() == first) {
        auto version = manifest::parse_string_val(value);
        if (!version) return err(std::move(version).error());
        return DependencyConfig::from_version(std::move(*version));
    }
    // A brace that opens a value is enough to choose the table form; a badly closed table is
    // reported by `parse_inline_table`.
    if (first == '{') return parse_inline_table(value);
    return err(version_or_table_error(value));
}

struct ParseState {
    OrlithManifest manifest;
    // Views into the text given to `parse`, which outlives the scan; empty until the first header,
    // so earlier keys land in `other_sections` under "".
    std::string_view section;
};

Result<void> apply_key_line(ParseState& state, std::string_view key, std::string_view value) {
    const std::string_view section = state.section;
    if (section == "package") return apply_package_key(state.manifest.package, key, value);
    if (section == manifest::detail::kDependenciesSection) {
        auto dep = parse_dependency_value(value);
        if (!dep) return err(std::move(dep).error());
        // Assignment replaces the whole entry, so a line after a [dependencies.NAME] table
        // discards the fields that table set.
        state.manifest.dependencies[std::string(key)] = std::move(*dep);
        return Ok{};
    }
    if (const auto name = manifest::detail::dependency_table_name(section)) {
        // `operator[]` creates the entry or reuses it, so table keys merge into whatever an
        // earlier line or table set.
        DependencyConfig& dep = state.manifest.dependencies[std::string(*name)];
        if (!is_dependency_field(key)) {
            dep.other_keys.emplace_back(key, value);
            return Ok{};
        }
        auto text = manifest::parse_string_val(value);
        if (!text) return err(std::move(text).error());
        set_dependency_field(dep, key, std::move(*text));
        return Ok{};
    }
    // A section this version does not know is kept line for line.
    auto& sections = state.manifest.other_sections;
    // Sections are found by name, so a section written twice has its keys gathered under its first
    // occurrence.
    auto kept = std::find_if(sections.begin(), sections.end(), [&](const auto& s) { return s.first == section; });
    if (kept == sections.end()) kept = sections.emplace(sections.end(), std::string(section), std::vector<std::string>());
    // The line is rebuilt from trimmed key and value, so spacing around `=` becomes a single space
    // each side.
    kept->second.push_back(std::string(key) + " = " + std::string(value));
    return Ok{};
}

}  // namespace

Result<std::string> manifest::parse_string_val(std::string_view text) {
    // Whatever lies between the outer quotes is kept as is; quotes and backslashes inside are not
    // interpreted.
    const std::string_view t = utf8::trim(text);
    if (!t.empty() && (t.front() == '\'' || t.front() == '"') && t.back() == t.front()) {
        if (t.size() == 1) return std::string();
        return std::string(t.substr(1, t.size() - 2));
    }
    return err("Expected quoted string, found: " + utf8::escape_controls(text));
}

DependencyConfig DependencyConfig::from_version(std::string version) {
    DependencyConfig dep;
    dep.version = std::move(version);
    return dep;
}

DependencyConfig DependencyConfig::from_path(std::filesystem::path path) {
    DependencyConfig dep;
    dep.path = std::move(path);
    return dep;
}

std::vector<manifest::detail::Line> manifest::detail::scan_lines(std::string_view text) {
    std::vector<Line> lines;
    // A text ending in a line feed gives no empty last line, since the loop stops when `pos`
    // reaches the end.
    for (std::size_t pos = 0; pos < text.size();) {
        std::size_t end = text.find('\n', pos);
        const bool has_line_feed = end != std::string_view::npos;
        if (!has_line_feed) end = text.size();
        Line line;
        line.text = text.substr(pos, end - pos);
        line.ending = has_line_feed ? text.substr(end, 1) : std::string_view();
        // A carriage return only counts as part of the line end when a line feed follows it.
        if (has_line_feed && ends_with(line.text, '\r')) {
            line.text.remove_suffix(1);
            line.ending = text.substr(end - 1, 2);
        }
        pos = end + 1;
        const std::string_view trimmed = utf8::trim(line.text);
        const std::size_t eq = trimmed.find('=');
        // A `#` is a comment only at the start of a trimmed line; after a value it stays part of
        // that value.
        if (trimmed.empty() || trimmed.front() == '#') {
            line.kind = LineKind::blank;
        } else if (trimmed.size() >= 2 && trimmed.front() == '[' && trimmed.back() == ']') {
            line.kind = LineKind::header;
            line.section = utf8::trim(trimmed.substr(1, trimmed.size() - 2));
        } else if (eq == std::string_view::npos) {
            line.kind = LineKind::malformed;
        } else {
            line.kind = LineKind::key_value;
            line.key = utf8::trim(trimmed.substr(0, eq));
            line.value = utf8::trim(trimmed.substr(eq + 1));
        }
        lines.push_back(line);
    }
    return lines;
}

std::optional<std::string_view> manifest::detail::dependency_table_name(std::string_view section) {
    constexpr std::string_view prefix = "dependencies.";
    // Plain `dependencies` is shorter than the prefix and fails the comparison; the name after the
    // dot is trimmed, so `dependencies. foo` names `foo`.
    if (section.substr(0, prefix.size()) != prefix) return std::nullopt;
    return utf8::trim(section.substr(prefix.size()));
}

Result<OrlithManifest> OrlithManifest::parse(std::string_view text) {
    ParseState state;
    // Counts every scanned line from one, blank ones too, so a reported line number is the line's
    // position in the file.
    std::size_t line_number = 0;
    for (const manifest::detail::Line& line : manifest::detail::scan_lines(text)) {
        ++line_number;
        switch (line.kind) {
        case manifest::detail::LineKind::blank:
            break;
        case manifest::detail::LineKind::header:
            // A header only switches the section; keys of a section that appears again go on being
            // applied to it.
            state.section = line.section;
            break;
        case manifest::detail::LineKind::malformed:
            return err("Syntax error in orlith.toml at line " + std::to_string(line_number) + ": '" +
                       utf8::escape_controls(line.text) + "'");
        case manifest::detail::LineKind::key_value:
            // The first failing key stops the parse and its error is returned; nothing read so far
            // is kept.
            if (auto applied = apply_key_line(state, line.key, line.value); !applied) {
                return err(std::move(applied).error());
            }
            break;
        }
    }
    return std::move(state.manifest);
}

Result<std::string> OrlithManifest::read_text(const std::filesystem::path& path) {
    auto text = platform::read_file(path);
    // A file that is read but not valid UTF-8 becomes an error here, so it gets the same path
    // prefix as a read failure.
    if (text && !utf8::is_valid(*text)) text = err("file is not valid UTF-8 text");
    if (!text) {
        return err("Could not read manifest at '" + platform::path_to_utf8(path) + "': " +
                   text.error());
    }
    return text;
}

Result<OrlithManifest> OrlithManifest::from_file(const std::filesystem::path& path) {
    auto text = read_text(path);
    if (!text) return err(std::move(text).error());
    return parse(*text);
}

std::optional<std::filesystem::path> OrlithManifest::get_dependency_path(
    std::string_view name) const {
    // The map's key type is std::string, so a string is built for the lookup.
    const auto it = dependencies.find(std::string(name));
    if (it == dependencies.end()) return std::nullopt;
    // Empty both when the name is missing and when the entry has no path, such as a version-only
    // dependency.
    return it->second.path;
}

std::optional<std::string> OrlithManifest::get_dependency_version(std::string_view name) const {
    const auto it = dependencies.find(std::string(name));
    if (it == dependencies.end()) return std::nullopt;
    return it->second.version;
}

}  // namespace orlith
