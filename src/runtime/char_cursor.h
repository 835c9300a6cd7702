// Character positions in UTF-8 text, for both engines' s[i].
//
// Indexing counts characters as utf8::decode reads them (an invalid byte is
// one character), so finding character i means walking the text from a
// position already known. Each text keeps a CharCursor: the character it
// was last indexed at and where that character starts. A scan from the left
// (or from the right) then walks each character once, and a text whose
// characters up to the cursor are single bytes answers any index below the
// cursor at once. Counting all characters is only needed for the message
// about an index out of range.
//
// A cursor belongs to its text as the text's reference count does: to one
// engine's thread (engine values never cross threads).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace orlith::runtime {

class CharCursor {
public:
    // Character `index` of `text` as a view into it, or nothing when the
    // text has no such character (a negative index included). `text` is
    // the text this cursor has always served.
    std::optional<std::string_view> char_at(std::string_view text, std::int64_t index) noexcept;

    // The number of characters in `text`.
    std::size_t count(std::string_view text) noexcept;

    // The text grew at its end from `old_size` bytes. Characters near the
    // old end may now decode differently (a cut sequence completed), so a
    // cursor within three bytes of it starts over.
    void appended(std::size_t old_size) noexcept;

private:
    struct Position {
        std::uint64_t index;
        std::size_t offset;
    };
    // Character `target`, or the end of the text when it has fewer
    // characters; the cursor moves there.
    Position seek(std::string_view text, std::uint64_t target) noexcept;

    // Character index_ starts at byte offset_. Eight bytes, so the cursor
    // fits in the padding of a string's header; past 4 GiB it stays behind
    // and walks from there.
    std::uint32_t index_ = 0;
    std::uint32_t offset_ = 0;
};

// Where the character that starts at byte `offset` of `text` ends (offset <
// text.size()): characters as indexing counts them, an invalid byte being
// one character.
std::size_t next_char(std::string_view text, std::size_t offset) noexcept;

// For tests that check indexing stays linear: counting the characters all
// cursors walk over, from zero on while on.
void count_walked_characters(bool on) noexcept;
std::uint64_t walked_characters() noexcept;

}  // namespace orlith::runtime
