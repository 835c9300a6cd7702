// How the reader and the editor see the lines of "orlith.toml", and how a
// dependency is written. One scan serves both, so an edit finds an entry
// exactly where reading finds it.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "manifest/manifest.h"

namespace orlith::manifest::detail {

inline constexpr std::string_view kDependenciesSection = "dependencies";

enum class LineKind {
    blank,      // empty, white space only, or a comment
    header,     // "[section]"
    key_value,  // "key = value"
    malformed,  // none of these: a syntax error
};

struct Line {
    std::string_view text;    // as written, without its line end
    std::string_view ending;  // "\n", "\r\n", or "" for a last line without a line feed
    LineKind kind = LineKind::blank;
    std::string_view section;  // header: the name between the brackets, trimmed
    std::string_view key;      // key_value: the text before the first "=", trimmed
    std::string_view value;    // key_value: the text after it, trimmed
};

// The lines of a manifest text; their texts and endings joined give it back.
std::vector<Line> scan_lines(std::string_view text);

// The dependency a section holds as a table of its own ("dependencies.NAME").
std::optional<std::string_view> dependency_table_name(std::string_view section);

// The keys and written values of a dependency, in the order they are
// written: version, path, git, tag, branch, then the keys kept from reading.
std::vector<std::pair<std::string, std::string>> dependency_fields(const DependencyConfig& dep);

// The dependency's line in [dependencies], without its line end: a plain
// version, or an inline table of its fields.
std::string dependency_line(std::string_view name, const DependencyConfig& dep);

}  // namespace orlith::manifest::detail
