// The string built-ins, engine-neutral. Offsets and lengths are in bytes of
// UTF-8 text. Each engine's adapter supplies the documented defaults for
// missing or wrongly typed arguments (the empty text unless noted).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orlith::runtime {

// The separator "str_split" uses when none is given.
inline constexpr std::string_view kDefaultSplitSeparator = " ";

// "str_split": the pieces between non-overlapping occurrences of `separator`,
// scanned from the left (n occurrences give n + 1 pieces). The empty
// separator gives an empty piece, each character as a piece, an empty piece.
std::vector<std::string> str_split(std::string_view text, std::string_view separator);

// "str_trim": the text without Unicode White_Space at either end.
std::string str_trim(std::string_view text);

// "str_replace": every non-overlapping occurrence of `from`, scanned from the
// left, replaced by `to`; an empty `from` puts `to` before every character
// and once more at the end.
std::string str_replace(std::string_view text, std::string_view from, std::string_view to);

bool str_starts_with(std::string_view text, std::string_view prefix);  // "str_starts_with"
bool str_ends_with(std::string_view text, std::string_view suffix);    // "str_ends_with"
bool str_contains(std::string_view text, std::string_view part);       // "str_contains"

// "str_index_of": byte offset of the first occurrence of `part`, -1 when
// there is none, 0 for the empty part.
std::int64_t str_index_of(std::string_view text, std::string_view part);

// "str_to_upper" / "str_to_lower": full Unicode case mapping (lower-casing
// with the final-sigma rule).
std::string str_to_upper(std::string_view text);
std::string str_to_lower(std::string_view text);

// "str_substring": the bytes from `start` up to `end` (nullopt: the text's
// length). Negative offsets count as 0, offsets past the end as the length,
// an end before the start as the start. An offset that falls inside a
// multi-byte character moves back to that character's first byte, so the
// result is never a broken character and substring(s, 0, k) +
// substring(s, k) == s for every k. With only the text given, the adapter
// passes start 0 and no end (the whole text).
std::string str_substring(std::string_view text, std::int64_t start, std::optional<std::int64_t> end);

}  // namespace orlith::runtime
