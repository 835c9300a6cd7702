/*
 * Tests the utf8 helpers: decoding each width, and replacing bad input with one U+FFFD per byte.
 * It also covers sequence lengths by lead byte, encode round trips, length and sanitize, and
 * Unicode-aware trimming. The fault text names a bad sequence by byte count and start index, and
 * child messages are shown with their lines kept and other controls escaped. decode_all drives
 * decode over a whole string, so every expectation there is a full list of code points.
 */
#include "platform/utf8.h"

#include <gtest/gtest.h>

#include <vector>

using namespace orlith;

namespace {

// The loop has no step of its own; it ends only because decode moves pos forward, by at least one
// byte even on invalid input.
std::vector<char32_t> decode_all(std::string_view s) {
    std::vector<char32_t> out;
    for (std::size_t pos = 0; pos < s.size();) out.push_back(utf8::decode(s, pos));
    return out;
}

}  // namespace

// Code points of one, two, three and four bytes sit back to back, so each decode must leave pos on
// the next lead byte.
TEST(Utf8, DecodesEveryWidth) {
    EXPECT_EQ(decode_all("a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80"),
              (std::vector<char32_t>{U'a', 0xE9, 0x20AC, 0x1F600}));
}

// Each byte that cannot start or finish a valid sequence gives its own U+FFFD, so a two-byte
// truncated form yields two replacements. A good byte after a bad lead, like the "(" case, is
// still decoded as itself.
TEST(Utf8, InvalidSequencesBecomeReplacementOneByteAtATime) {
    struct Case {
        std::string text;
        std::vector<char32_t> expected;
    };
    const std::vector<Case> cases = {
        {"\x80", {0xFFFD}},                            // lone continuation byte
        {"\xC3", {0xFFFD}},                            // truncated at end
        {"\xE2\x82", {0xFFFD, 0xFFFD}},                // truncated three-byte form
        {"\xC3(", {0xFFFD, U'('}},                     // bad continuation
        {"\xC0\xAF", {0xFFFD, 0xFFFD}},                // overlong
        {"\xED\xA0\x80", {0xFFFD, 0xFFFD, 0xFFFD}},    // surrogate
        {"\xF4\x90\x80\x80", {0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD}},  // past U+10FFFF
        {"\xFF", {0xFFFD}},
    };
    for (const auto& c : cases) EXPECT_EQ(decode_all(c.text), c.expected) << c.text;
}

TEST(Utf8, SequenceLengthFollowsTheLeadByte) {
    // The length is judged from the lead byte alone. A byte that cannot begin a valid sequence
    // counts as 1, matching the one-byte steps decode takes through bad input.
    EXPECT_EQ(utf8::sequence_length('a'), 1u);
    EXPECT_EQ(utf8::sequence_length(0x80), 1u);  // a continuation byte starts nothing
    EXPECT_EQ(utf8::sequence_length(0xC1), 1u);  // only overlong forms would follow
    EXPECT_EQ(utf8::sequence_length(0xC2), 2u);
    EXPECT_EQ(utf8::sequence_length(0xDF), 2u);
    EXPECT_EQ(utf8::sequence_length(0xE0), 3u);
    EXPECT_EQ(utf8::sequence_length(0xEF), 3u);
    EXPECT_EQ(utf8::sequence_length(0xF0), 4u);
    EXPECT_EQ(utf8::sequence_length(0xF4), 4u);
    EXPECT_EQ(utf8::sequence_length(0xF5), 1u);  // beyond U+10FFFF
    EXPECT_EQ(utf8::sequence_length(0xFF), 1u);
}

TEST(Utf8, EncodeRoundTripsAndLengthCountsCodePoints) {
    for (char32_t cp : {U'a', char32_t(0xE9), char32_t(0x20AC), char32_t(0x1F600)}) {
        const std::string s = utf8::encode(cp);
        std::size_t pos = 0;
        EXPECT_EQ(utf8::decode(s, pos), cp);
        EXPECT_EQ(pos, s.size());
    }
    // A lone surrogate has no UTF-8 form, so encode yields the three bytes of U+FFFD instead.
    EXPECT_EQ(utf8::encode(0xD800), "\xEF\xBF\xBD");
    // Counts code points, not bytes: the six bytes hold a two-byte é, so the length is 5.
    EXPECT_EQ(utf8::length("h\xC3\xA9llo"), 5u);
    EXPECT_TRUE(utf8::is_valid("h\xC3\xA9llo \xEF\xBF\xBD"));
    EXPECT_FALSE(utf8::is_valid("h\xC3"));
    // Only the invalid byte is swapped for U+FFFD; the bytes around it stay as they were.
    EXPECT_EQ(utf8::sanitize("a\xFFz"), "a\xEF\xBF\xBDz");
}

TEST(Utf8, TrimRemovesUnicodeWhiteSpaceOnly) {
    // White space is removed only at the two ends, including the no-break and ideographic spaces.
    // The space inside the text stays.
    EXPECT_EQ(utf8::trim(" \t\r\n x y \xC2\xA0\xE3\x80\x80"), "x y");  // NBSP, ideographic space
    // A byte order mark and an invalid byte are not white space, so trimming stops at them.
    EXPECT_EQ(utf8::trim("\xEF\xBB\xBFx "), "\xEF\xBB\xBFx");           // BOM is not white space
    EXPECT_EQ(utf8::trim(" \xE2\x80\x8A "), "");
    EXPECT_EQ(utf8::trim(""), "");
    EXPECT_EQ(utf8::trim("\xFF "), "\xFF");
}

// From the cases: an overlong, surrogate or out-of-range sequence is reported as 1 byte at its
// lead. A four-byte form whose last byte fails is reported as 3, the bytes before the failing one.
// Input that ends inside a sequence gets the incomplete message, with the index of that sequence's
// lead byte.
TEST(Utf8, FaultsAreDescribedByLengthAndIndex) {
    const struct {
        const char* text;
        const char* fault;  // empty for valid text
    } cases[] = {
        {"plain ascii", ""},
        {"\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", ""},
        {"a\xC0\xAF", "invalid utf-8 sequence of 1 bytes from index 1"},
        {"\xE0\x80\x80", "invalid utf-8 sequence of 1 bytes from index 0"},
        {"\xED\xA0\x80", "invalid utf-8 sequence of 1 bytes from index 0"},
        {"\xF4\x90\x80\x80", "invalid utf-8 sequence of 1 bytes from index 0"},
        {"\xF0\x9F\x98\x41", "invalid utf-8 sequence of 3 bytes from index 0"},
        {"ab\xF0\x9F\x98", "incomplete utf-8 byte sequence from index 2"},
        {"\xE2", "incomplete utf-8 byte sequence from index 0"},
        {"\xFF", "invalid utf-8 sequence of 1 bytes from index 0"},
    };
    for (const auto& c : cases) {
        // fault has no value for valid text; value_or("") turns that into the empty expectation.
        const auto fault = utf8::fault(c.text);
        EXPECT_EQ(fault.value_or(""), c.fault) << c.text;
    }
}

TEST(Utf8, ChildMessagesKeepTheirLinesAndEscapeEveryOtherControl) {
    const struct {
        std::string_view text;
        std::string_view shown;
    } cases[] = {
        {"one line", "one line"},
        {"Cloning into 'x'...\nfatal: no v9", "Cloning into 'x'...\n  fatal: no v9"},
        {"a\r\nb\r\nc", "a\n  b\n  c"},
        {"a\n\nb", "a\n\n  b"},
        {"tab\there\x1b[2J\rbell\x07", "tab\\u0009here\\u001b[2J\\u000dbell\\u0007"},
        {"x\n\x1b]0;t\x07", "x\n  \\u001b]0;t\\u0007"},
        {"c1 \xC2\x85 next\xC2\x9B", "c1 \\u0085 next\\u009b"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(utf8::escape_controls_keep_lines(c.text), c.shown) << c.text;
}
