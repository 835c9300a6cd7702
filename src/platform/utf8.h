// UTF-8 decoding and encoding. Invalid or truncated sequences decode to
// U+FFFD and consume one byte, so a decoder never reads past the text.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace orlith::utf8 {

inline constexpr char32_t kReplacement = 0xFFFD;

// Decodes the code point starting at text[pos] and advances pos past it.
// Precondition: pos < text.size().
char32_t decode(std::string_view text, std::size_t& pos);

// Appends the UTF-8 form of `cp` (U+FFFD for surrogates and values past U+10FFFF).
void append(std::string& out, char32_t cp);
std::string encode(char32_t cp);

// How many bytes the sequence that `lead` starts takes when well formed: 1
// for ASCII and for a byte that starts no sequence, else 2 to 4.
std::size_t sequence_length(unsigned char lead);

// Number of code points in `text` (each invalid byte counts as one).
std::size_t length(std::string_view text);

// True when `text` is well-formed UTF-8.
bool is_valid(std::string_view text);

// Nothing for well-formed UTF-8; otherwise the first fault: "invalid utf-8
// sequence of {} bytes from index {}" (a bad sequence of that many bytes) or
// "incomplete utf-8 byte sequence from index {}" (the text ends inside a
// sequence).
std::optional<std::string> fault(std::string_view text);

// Replaces every invalid sequence by U+FFFD.
std::string sanitize(std::string_view text);

// `text` with every control character (C0, DEL, C1) written as "\u00XX", so
// that outside text quoted in a message cannot steer a terminal.
std::string escape_controls(std::string_view text);

// As escape_controls for a message another program wrote: its line feeds
// (and carriage return + line feed pairs) stay line breaks, each further
// line starting with `indent`, so that it shows indented under the line
// that quotes it; every other control character is escaped.
std::string escape_controls_keep_lines(std::string_view text, std::string_view indent = "  ");

// True for the code points of Unicode's White_Space property.
bool is_white_space(char32_t cp);

// `text` without Unicode white space at either end (a byte-order mark is not
// white space and stays).
std::string_view trim(std::string_view text);

}  // namespace orlith::utf8
