#include "runtime/char_cursor.h"

#include <atomic>
#include <limits>

#include "platform/utf8.h"

namespace orlith::runtime {
namespace {

std::atomic<bool> g_counting{false};
std::atomic<std::uint64_t> g_walked{0};

void note_walk(std::uint64_t characters) noexcept {
    if (g_counting.load(std::memory_order_relaxed)) g_walked.fetch_add(characters, std::memory_order_relaxed);
}

bool is_continuation(char c) noexcept { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// Where the character after the one starting at `offset` starts.
std::size_t next_start(std::string_view text, std::size_t offset) noexcept {
    if (static_cast<unsigned char>(text[offset]) < 0x80) return offset + 1;
    utf8::decode(text, offset);
    return offset;
}

// Where the character ending at `end` (a character boundary above 0)
// starts. A byte that is not a continuation byte always starts a character:
// a sequence decodes only over continuation bytes. A continuation byte
// belongs to the nearest such byte before it when that byte's sequence
// decodes whole up to `end`, and is a character of its own otherwise.
std::size_t previous_start(std::string_view text, std::size_t end) noexcept {
    const std::size_t last = end - 1;
    std::size_t lead = last;
    while (lead > 0 && end - lead < 4 && is_continuation(text[lead])) --lead;
    if (lead == last || is_continuation(text[lead])) return last;
    return next_start(text, lead) == end ? lead : last;
}

}  // namespace

std::size_t next_char(std::string_view text, std::size_t offset) noexcept { return next_start(text, offset); }

std::optional<std::string_view> CharCursor::char_at(std::string_view text, std::int64_t index) noexcept {
    // A character has at least one byte.
    if (index < 0 || static_cast<std::uint64_t>(index) >= text.size()) return std::nullopt;
    const auto target = static_cast<std::uint64_t>(index);
    if (target < index_ && index_ == offset_) return text.substr(static_cast<std::size_t>(target), 1);
    const Position at = seek(text, target);
    if (at.index != target || at.offset == text.size()) return std::nullopt;
    return text.substr(at.offset, next_start(text, at.offset) - at.offset);
}

std::size_t CharCursor::count(std::string_view text) noexcept {
    return static_cast<std::size_t>(seek(text, std::numeric_limits<std::uint64_t>::max()).index);
}

void CharCursor::appended(std::size_t old_size) noexcept {
    if (std::size_t{offset_} + 3 > old_size) index_ = offset_ = 0;
}

CharCursor::Position CharCursor::seek(std::string_view text, std::uint64_t target) noexcept {
    Position at{index_, offset_};
    std::uint64_t walked = 0;
    if (target < at.index) {
        if (target < at.index - target) {
            at = {0, 0};  // nearer the start
        } else {
            walked = at.index - target;
            for (; at.index > target; --at.index) at.offset = previous_start(text, at.offset);
        }
    }
    const std::uint64_t from = at.index;
    for (; at.index < target && at.offset < text.size(); ++at.index) at.offset = next_start(text, at.offset);
    note_walk(walked + (at.index - from));
    if (at.offset <= std::numeric_limits<std::uint32_t>::max()) {
        index_ = static_cast<std::uint32_t>(at.index);
        offset_ = static_cast<std::uint32_t>(at.offset);
    }
    return at;
}

void count_walked_characters(bool on) noexcept {
    g_walked.store(0, std::memory_order_relaxed);
    g_counting.store(on, std::memory_order_relaxed);
}

std::uint64_t walked_characters() noexcept { return g_walked.load(std::memory_order_relaxed); }

}  // namespace orlith::runtime
