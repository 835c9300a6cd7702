/*
 * Converts between the toolchain's 1-based lines and character-counted columns and the protocol's
 * 0-based lines and UTF-16 code-unit offsets, and builds the JSON positions, ranges and
 * diagnostics from them. LineIndex records each line's starting byte once; line() then recovers a
 * line's text on demand, and utf16_offset walks that text, decoding UTF-8 and adding up code
 * units. lsp_position runs both zero-based values through that walk, while lsp_range,
 * span_to_lsp_range and make_diagnostic only compose positions. parse_line_col_from_err reads a
 * line and column out of an error message so that a diagnostic can be placed.
 */
#include "lsp/server/positions.h"

#include <string>

#include "common/decimal.h"
#include "platform/utf8.h"

namespace orlith::lsp {

namespace {

// A character above U+FFFF is a surrogate pair in UTF-16 and counts 2 (U+1F600 gives 2); every
// other character, "é" included, counts 1.
std::size_t utf16_units(char32_t cp) { return cp >= 0x10000 ? 2 : 1; }

// The value of a 1-based position as a 0-based one; 0 stays 0.
std::uint64_t zero_based(std::uint64_t v) { return v == 0 ? 0 : v - 1; }

}  // namespace

LineIndex::LineIndex(std::string_view text) : text_(text) {
    std::size_t start = 0;
    // The loop runs only while start lies inside the text, so "a\n" gives the starts {0} with no
    // empty line after it, and an empty text gives no lines.
    while (start < text.size()) {
        starts_.push_back(start);
        const std::size_t newline = text.find('\n', start);
        if (newline == std::string_view::npos) break;
        start = newline + 1;
    }
}

std::optional<std::string_view> LineIndex::line(std::uint64_t index) const {
    if (index >= starts_.size()) return std::nullopt;
    const std::size_t start = starts_[index];
    const std::size_t newline = text_.find('\n', start);
    // A last line without "\n" is returned whole, so a "\r" at its end stays in its text.
    if (newline == std::string_view::npos) return text_.substr(start);
    // The newline > start test keeps a line that is empty before its "\n" from reading the byte
    // before its start, which belongs to the previous line.
    const std::size_t end = newline > start && text_[newline - 1] == '\r' ? newline - 1 : newline;
    return text_.substr(start, end - start);
}

std::uint64_t LineIndex::utf16_offset(std::uint64_t line_index, std::uint64_t characters) const {
    const std::optional<std::string_view> text = line(line_index);
    // On a line that does not exist, every character counts one unit, so the offset equals the
    // character count.
    if (!text) return characters;
    std::uint64_t units = 0;
    std::size_t pos = 0;
    std::uint64_t counted = 0;
    // decode moves pos past the sequence it reads, so the loop stops at the end of the line even
    // when fewer characters exist than were asked for.
    while (counted < characters && pos < text->size()) {
        units += utf16_units(utf8::decode(*text, pos));
        ++counted;
    }
    // Worked case: on the line "a😀b", 3 characters give 1+2+1 = 4 units; 5 characters also stop
    // after those 3 and give 4 + (5-3) = 6.
    return units + (characters - counted);
}

std::optional<std::size_t> character_at_utf16(std::string_view line, std::uint64_t units) {
    std::uint64_t seen = 0;
    std::size_t pos = 0;
    for (std::size_t index = 0; pos < line.size(); ++index) {
        seen += utf16_units(utf8::decode(line, pos));
        // The character whose units reach past `units` covers it, so an offset in the middle of a
        // pair maps to that character: on "😀x", units 1 gives index 0 and units 2 gives index 1.
        if (units < seen) return index;
    }
    return std::nullopt;
}

JsonValue lsp_position(const LineIndex& lines, std::uint64_t line, std::uint64_t column) {
    const std::uint64_t line0 = zero_based(line);
    const std::uint64_t character = lines.utf16_offset(line0, zero_based(column));
    return json::obj({{"line", json::num_val(static_cast<double>(line0))},
                      {"character", json::num_val(static_cast<double>(character))}});
}

JsonValue lsp_range(const LineIndex& lines, std::uint64_t start_line, std::uint64_t start_column,
                    std::uint64_t end_line, std::uint64_t end_column) {
    return json::obj({{"start", lsp_position(lines, start_line, start_column)},
                      {"end", lsp_position(lines, end_line, end_column)}});
}

JsonValue span_to_lsp_range(const LineIndex& lines, const Span& span) {
    return lsp_range(lines, span.line, span.column, span.end_line, span.end_column);
}

JsonValue make_diagnostic(const LineIndex& lines, std::uint64_t start_line, std::uint64_t start_column,
                          std::uint64_t end_line, std::uint64_t end_column, std::int64_t severity,
                          std::string_view message) {
    return json::obj({{"range", lsp_range(lines, start_line, start_column, end_line, end_column)},
                      {"severity", json::num_val(static_cast<double>(severity))},
                      {"source", json::str_val("orlith")},
                      {"message", json::str_val(message)}});
}

std::pair<std::uint64_t, std::uint64_t> parse_line_col_from_err(std::string_view message) {
    // (1, 1) becomes the protocol position 0:0, the start of the document.
    constexpr std::pair<std::uint64_t, std::uint64_t> kNone{1, 1};
    const std::size_t at = message.find(" at ");
    if (at == std::string_view::npos) return kNone;
    const std::string_view rest = message.substr(at + 4);
    const std::size_t colon = rest.find(':');
    if (colon == std::string_view::npos) return kNone;
    // Only the run of digits after the colon is taken as the column: "x at 3:14: bad" leaves rest
    // "3:14: bad", so the line text is "3" and the column text is "14".
    std::size_t digits = colon + 1;
    while (digits < rest.size() && rest[digits] >= '0' && rest[digits] <= '9') ++digits;
    const auto line = parse_unsigned_decimal(rest.substr(0, colon));
    const auto column = parse_unsigned_decimal(rest.substr(colon + 1, digits - colon - 1));
    // If parse_unsigned_decimal rejects either part, the message counts as naming no place.
    if (!line || !column) return kNone;
    return {*line, *column};
}

}  // namespace orlith::lsp
