// Editing "orlith.toml" in place: the lines of one dependency change, the
// rest of the text is copied as it is.
#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "manifest/manifest.h"
#include "manifest/manifest_lines.h"
#include "platform/utf8.h"

namespace orlith::manifest {

namespace {

using detail::Line;
using detail::LineKind;

bool is_empty_line(const Line& line) { return utf8::trim(line.text).empty(); }

std::string_view indentation(std::string_view text) {
    return text.substr(0, std::min(text.find_first_not_of(" \t"), text.size()));
}

// A [dependencies.NAME] table: its header, its key lines, and the line after it.
struct Table {
    std::size_t header = 0;
    std::vector<std::size_t> keys;
    std::size_t end = 0;
};

// Where a dependency is written.
struct Places {
    std::vector<Line> lines;
    std::vector<std::size_t> entry_lines;  // lines of [dependencies] with its name as key
    std::vector<Table> tables;             // its own tables
    std::optional<std::size_t> dependencies_header;  // the last [dependencies] header
};

Places find_places(std::string_view text, std::string_view name) {
    Places places{detail::scan_lines(text), {}, {}, std::nullopt};
    const std::vector<Line>& lines = places.lines;
    std::string_view section;
    std::optional<std::size_t> open_table;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const Line& line = lines[i];
        if (line.kind == LineKind::header) {
            if (open_table) places.tables[*open_table].end = i;
            open_table.reset();
            section = line.section;
            if (section == detail::kDependenciesSection) places.dependencies_header = i;
            if (detail::dependency_table_name(section) == name) {
                open_table = places.tables.size();
                places.tables.push_back(Table{i, {}, lines.size()});
            }
        } else if (line.kind == LineKind::key_value) {
            if (open_table) places.tables[*open_table].keys.push_back(i);
            else if (section == detail::kDependenciesSection && line.key == name) places.entry_lines.push_back(i);
        }
    }
    return places;
}

// The text with some lines dropped and new lines put before others.
class Edit {
public:
    explicit Edit(const std::vector<Line>& lines)
        : lines_(lines), dropped_(lines.size(), false), before_(lines.size() + 1), eol_(line_end_of(lines)) {}

    const std::string& eol() const { return eol_; }
    void drop(std::size_t line) { dropped_[line] = true; }
    void insert_before(std::size_t line, std::string_view text) { before_[line] += text; }

    // A table goes from its header to its last key line, with the empty
    // lines after it; at the end of the file, with the empty lines before it.
    void drop_table(const Table& table) {
        const std::size_t last = table.keys.empty() ? table.header : table.keys.back();
        for (std::size_t i = table.header; i <= last; ++i) drop(i);
        std::size_t next = last + 1;
        while (next < table.end && is_empty_line(lines_[next])) drop(next++);
        if (next < lines_.size()) return;
        for (std::size_t i = table.header; i > 0 && is_empty_line(lines_[i - 1]) && !dropped_[i - 1]; --i) drop(i - 1);
    }

    std::string text() const {
        std::string out;
        for (std::size_t i = 0; i <= lines_.size(); ++i) {
            if (!before_[i].empty()) {
                if (!out.empty() && out.back() != '\n') out += eol_;
                out += before_[i];
            }
            if (i < lines_.size() && !dropped_[i]) {
                out += lines_[i].text;
                out += lines_[i].ending;
            }
        }
        return out;
    }

private:
    const std::vector<Line>& lines_;
    std::vector<bool> dropped_;
    std::vector<std::string> before_;
    const std::string eol_;

    // New lines end the way the file's lines do.
    static std::string line_end_of(const std::vector<Line>& lines) {
        return !lines.empty() && lines.front().ending == "\r\n" ? "\r\n" : "\n";
    }
};

// Where a new entry goes: after the last key line of the last [dependencies]
// section, or right after its header.
std::size_t end_of_dependencies(const std::vector<Line>& lines, std::size_t header) {
    std::size_t at = header + 1;
    for (std::size_t i = header + 1; i < lines.size() && lines[i].kind != LineKind::header; ++i) {
        if (lines[i].kind == LineKind::key_value) at = i + 1;
    }
    return at;
}

}  // namespace

std::string with_dependency(std::string_view text, std::string_view name, const DependencyConfig& entry) {
    const Places places = find_places(text, name);
    const std::vector<Line>& lines = places.lines;
    Edit edit(lines);
    const bool has_line = !places.entry_lines.empty();
    const bool has_table = !places.tables.empty();
    if (!has_line && !has_table) {
        const std::string line = detail::dependency_line(name, entry) + edit.eol();
        if (places.dependencies_header) {
            edit.insert_before(end_of_dependencies(lines, *places.dependencies_header), line);
        } else {
            const bool separate = !lines.empty() && !is_empty_line(lines.back());
            edit.insert_before(lines.size(), (separate ? edit.eol() : "") + "[dependencies]" + edit.eol() + line);
        }
        return edit.text();
    }
    const bool table_first = has_table && (!has_line || places.tables.front().header < places.entry_lines.front());
    for (std::size_t i = 0; i < places.entry_lines.size(); ++i) {
        const std::size_t at = places.entry_lines[i];
        edit.drop(at);
        if (i == 0 && !table_first) {
            const Line& line = lines[at];
            edit.insert_before(at, std::string(indentation(line.text)) + detail::dependency_line(name, entry) +
                                       std::string(line.ending));
        }
    }
    for (std::size_t t = 0; t < places.tables.size(); ++t) {
        const Table& table = places.tables[t];
        if (t > 0 || !table_first) {
            edit.drop_table(table);
            continue;
        }
        // The entry keeps its own table: its key lines are replaced where
        // the first one stood.
        for (std::size_t key : table.keys) edit.drop(key);
        const std::size_t at = table.keys.empty() ? table.header + 1 : table.keys.front();
        const std::string_view indent = table.keys.empty() ? std::string_view() : indentation(lines[at].text);
        std::string key_lines;
        for (const auto& [key, value] : detail::dependency_fields(entry)) {
            key_lines += indent;
            key_lines += key;
            key_lines += " = ";
            key_lines += value;
            key_lines += edit.eol();
        }
        edit.insert_before(at, key_lines);
    }
    return edit.text();
}

std::string without_dependency(std::string_view text, std::string_view name) {
    const Places places = find_places(text, name);
    Edit edit(places.lines);
    for (std::size_t line : places.entry_lines) edit.drop(line);
    for (const Table& table : places.tables) edit.drop_table(table);
    return edit.text();
}

}  // namespace orlith::manifest
