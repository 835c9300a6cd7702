/*
 * Implements the string built-ins over UTF-8 bytes. Every search goes through find_from, which
 * wraps the shared byte search and maps its not-found value to npos; split, replace, contains and
 * index_of all use it. An empty separator or pattern takes a per-character path through
 * for_each_char. str_substring clamps its offsets and moves them back onto character boundaries
 * with char_boundary_at_or_before, so its result never splits a character.
 */
#include "runtime/text.h"

#include <algorithm>
#include <cstddef>

#include "common/byte_search.h"
#include "platform/utf8.h"
#include "runtime/unicode.h"

namespace orlith::runtime {

namespace {

// Calls `each` with every character of `text` as a view (an invalid byte
// counts as one character).
template <typename Each>
void for_each_char(std::string_view text, Each each) {
    for (std::size_t pos = 0; pos < text.size();) {
        const std::size_t start = pos;
        // decode moves pos past the character it reads, and the view handed to each is exactly the
        // bytes it moved over.
        utf8::decode(text, pos);
        each(text.substr(start, pos - start));
    }
}

// Moves `offset` (at most text.size()) back to the first byte of the
// character that contains it; offsets already on a boundary stay.
std::size_t char_boundary_at_or_before(std::string_view text, std::size_t offset) {
    if (offset == 0 || offset >= text.size()) return offset;
    // A UTF-8 character has at most three continuation bytes, so a lead byte, if there is one,
    // lies within three bytes back.
    for (std::size_t back = 1; back <= 3 && back <= offset; ++back) {
        const std::size_t lead = offset - back;
        const unsigned char b = static_cast<unsigned char>(text[lead]);
        if ((b & 0xC0) == 0x80) continue;  // still a continuation byte
        std::size_t end = lead;
        utf8::decode(text, end);
        // If the lead's character reaches past offset, then offset is inside it. For a text
        // starting with the two-byte "é", offset 1 finds lead 0, which decodes to end 2, so 0 is
        // returned. Otherwise offset already starts a character.
        return end > offset ? lead : offset;
    }
    return offset;
}

// The first occurrence of `part` in `text` at or after `from` (npos when
// none), as std::string_view::find gives it but linear in both lengths
// whatever the bytes: the search the native runtime makes too.
std::size_t find_from(std::string_view text, std::string_view part, std::size_t from = 0) {
    if (from > text.size()) return std::string_view::npos;
    const std::size_t at = common::ol_find_bytes(text.data() + from, text.size() - from, part.data(), part.size());
    return at == OL_BYTES_NOT_FOUND ? std::string_view::npos : from + at;
}

std::size_t clamp_offset(std::int64_t value, std::size_t length) {
    if (value <= 0) return 0;
    return static_cast<std::uint64_t>(value) >= length ? length : static_cast<std::size_t>(value);
}

}  // namespace

std::vector<std::string> str_split(std::string_view text, std::string_view separator) {
    std::vector<std::string> pieces;
    if (separator.empty()) {
        // With an empty separator, "ab" gives "", "a", "b", "".
        pieces.emplace_back();
        for_each_char(text, [&](std::string_view c) { pieces.emplace_back(c); });
        pieces.emplace_back();
        return pieces;
    }
    std::size_t from = 0;
    // Each search resumes after the separator just found, so hits never overlap: "aaa" split by
    // "aa" gives "" and "a".
    for (std::size_t hit; (hit = find_from(text, separator, from)) != std::string_view::npos;
         from = hit + separator.size()) {
        pieces.emplace_back(text.substr(from, hit - from));
    }
    // The rest after the last hit, possibly empty, is always the final piece.
    pieces.emplace_back(text.substr(from));
    return pieces;
}

std::string str_trim(std::string_view text) { return std::string(utf8::trim(text)); }

std::string str_replace(std::string_view text, std::string_view from, std::string_view to) {
    std::string out;
    if (from.empty()) {
        for_each_char(text, [&](std::string_view c) {
            out.append(to);
            out.append(c);
        });
        // With an empty from, "ab" and "-" give "-a-b-".
        out.append(to);
        return out;
    }
    out.reserve(text.size());
    std::size_t pos = 0;
    for (std::size_t hit; (hit = find_from(text, from, pos)) != std::string_view::npos; pos = hit + from.size()) {
        out.append(text.substr(pos, hit - pos));
        out.append(to);
    }
    out.append(text.substr(pos));
    return out;
}

bool str_starts_with(std::string_view text, std::string_view prefix) { return text.starts_with(prefix); }
bool str_ends_with(std::string_view text, std::string_view suffix) { return text.ends_with(suffix); }
bool str_contains(std::string_view text, std::string_view part) {
    return find_from(text, part) != std::string_view::npos;
}

std::int64_t str_index_of(std::string_view text, std::string_view part) {
    const std::size_t hit = find_from(text, part);
    return hit == std::string_view::npos ? -1 : static_cast<std::int64_t>(hit);
}

std::string str_to_upper(std::string_view text) { return unicode::to_upper(text); }
std::string str_to_lower(std::string_view text) { return unicode::to_lower(text); }

std::string str_substring(std::string_view text, std::int64_t start, std::optional<std::int64_t> end) {
    const std::size_t length = text.size();
    const std::size_t first = clamp_offset(start, length);
    // An end before the start is raised to the start, so last is never below first.
    const std::size_t last = std::max(end ? clamp_offset(*end, length) : length, first);
    const std::size_t from = char_boundary_at_or_before(text, first);
    // Keeping to at or after from means the length to - from cannot underflow.
    const std::size_t to = std::max(char_boundary_at_or_before(text, last), from);
    return std::string(text.substr(from, to - from));
}

}  // namespace orlith::runtime
