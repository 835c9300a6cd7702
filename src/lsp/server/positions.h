// Positions between the toolchain and the editor. Inside the toolchain lines
// and columns are 1-based and columns count characters (Unicode scalar
// values); the protocol counts 0-based lines and UTF-16 code units within the
// line. The two counts differ only after a character above U+FFFF, which
// takes two code units, so every conversion needs the document's text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "json/json_value.h"
#include "lexer/span.h"

namespace orlith::lsp {

// The lines of a document: split at "\n", a "\r" right before it belonging
// to no line; a last line without "\n" counts, and there is no empty line
// after a final "\n". The text must outlive the index.
class LineIndex {
public:
    explicit LineIndex(std::string_view text);

    std::size_t line_count() const { return starts_.size(); }
    // The 0-based line's text; none past the last line.
    std::optional<std::string_view> line(std::uint64_t index) const;

    // UTF-16 code units before the first `characters` characters of the
    // 0-based line. Characters past the end of the line (or on a line that
    // does not exist) count one unit each.
    std::uint64_t utf16_offset(std::uint64_t line, std::uint64_t characters) const;

private:
    std::string_view text_;
    std::vector<std::size_t> starts_;
};

// The character index (0-based, in scalars) of the character covering the
// UTF-16 offset `units` in `line`; none at or past the line's end.
std::optional<std::size_t> character_at_utf16(std::string_view line, std::uint64_t units);

// {"line": n, "character": n}: a 1-based line and column of the document
// converted; a value of 0 stays 0.
JsonValue lsp_position(const LineIndex& lines, std::uint64_t line, std::uint64_t column);

// {"start": ..., "end": ...} from the four 1-based values.
JsonValue lsp_range(const LineIndex& lines, std::uint64_t start_line, std::uint64_t start_column,
                    std::uint64_t end_line, std::uint64_t end_column);

// The range of a span, each value converted, the end not adjusted.
JsonValue span_to_lsp_range(const LineIndex& lines, const Span& span);

// {"range", "severity", "source": "orlith", "message"}.
JsonValue make_diagnostic(const LineIndex& lines, std::uint64_t start_line, std::uint64_t start_column,
                          std::uint64_t end_line, std::uint64_t end_column, std::int64_t severity,
                          std::string_view message);

// The 1-based (line, column) an error message names after its first " at "
// ("... at 3:14: ..."); (1, 1) when it names none.
std::pair<std::uint64_t, std::uint64_t> parse_line_col_from_err(std::string_view message);

}  // namespace orlith::lsp
