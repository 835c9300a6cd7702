// Source ranges carried by tokens, syntax-tree nodes and every error that
// points into a source text.
#pragma once

#include <cstdint>
#include <string>

namespace orlith {

// Lines and columns are 1-based; columns count code points (a tab is one
// column) and the end is inclusive: (end_line, end_column) is the last
// character of the construct.
struct Span {
    std::uint64_t line = 1;
    std::uint64_t column = 1;
    std::uint64_t end_line = 1;
    std::uint64_t end_column = 1;

    // "line:column-end_line:end_column"
    std::string to_string() const;

    // From the start of `first` to the end of `last`.
    static Span covering(const Span& first, const Span& last) {
        return Span{first.line, first.column, last.end_line, last.end_column};
    }
    // A one-character (or empty-input) range at a single position.
    static Span at(std::uint64_t line, std::uint64_t column) { return Span{line, column, line, column}; }

    bool operator==(const Span&) const = default;
};

}  // namespace orlith
