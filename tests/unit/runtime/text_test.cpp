/*
 * Pins down the text built-ins on UTF-8 byte strings: splitting and replacing, including an empty
 * separator that cuts between whole characters, the prefix, suffix and search predicates, trimming
 * by Unicode White_Space, substring on clamped byte offsets, and case mapping. str_substring
 * clamps both offsets into the text and gives the empty text when the end lies before the start.
 * It moves an offset that lands inside a multi-byte character back to that character's first byte,
 * so no result ever holds a split character.
 */
#include "runtime/text.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using namespace orlith::runtime;
using Pieces = std::vector<std::string>;

// One row of the split table: the input, the separator and the exact pieces expected in order.
struct SplitCase {
    std::string text, separator;
    Pieces pieces;
};

TEST(RuntimeText, SplitTable) {
    // Pieces are found left to right without overlap: "a--b---c" on "--" gives "b" and then "-c".
    // An empty separator yields an empty piece at each end plus one piece per character, so "abc"
    // gives five pieces and é stays two bytes in one piece.
    const std::vector<SplitCase> cases = {
        {"a,b,,c", ",", {"a", "b", "", "c"}},
        {"a b", std::string(kDefaultSplitSeparator), {"a", "b"}},
        {"", ",", {""}},
        {"abc", ",", {"abc"}},
        {",a,", ",", {"", "a", ""}},
        {"a--b---c", "--", {"a", "b", "-c"}},
        {"abc", "", {"", "a", "b", "c", ""}},
        {"h\xC3\xA9!", "", {"", "h", "\xC3\xA9", "!", ""}},
        {"", "", {"", ""}},
    };
    for (const auto& c : cases) EXPECT_EQ(str_split(c.text, c.separator), c.pieces) << c.text << " / " << c.separator;
}

TEST(RuntimeText, ReplaceTable) {
    struct Case {
        std::string text, from, to, expected;
    };
    // Matches do not overlap: "aaa" with "aa" replaced by "b" gives "b" plus the leftover "a". An
    // empty from inserts the replacement before every character and once at the end, so "" becomes
    // just "-".
    const std::vector<Case> cases = {
        {"ab", "", "-", "-a-b-"},
        {"", "", "-", "-"},
        {"h\xC3\xA9", "", ".", ".h.\xC3\xA9."},
        {"aaa", "aa", "b", "ba"},
        {"hello world", "o", "0", "hell0 w0rld"},
        {"abc", "x", "y", "abc"},
        {"abab", "ab", "", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(str_replace(c.text, c.from, c.to), c.expected) << c.text;
}

TEST(RuntimeText, SearchPredicates) {
    EXPECT_TRUE(str_starts_with("hello", ""));
    EXPECT_TRUE(str_starts_with("hello", "he"));
    EXPECT_FALSE(str_starts_with("he", "hello"));
    EXPECT_TRUE(str_ends_with("hello", ""));
    EXPECT_TRUE(str_ends_with("hello", "llo"));
    EXPECT_FALSE(str_ends_with("hello", "hel"));
    EXPECT_TRUE(str_contains("hello", ""));
    EXPECT_TRUE(str_contains("hello", "ell"));
    EXPECT_FALSE(str_contains("", "5"));  // an Int argument reaches us as the empty text
    // index_of returns a byte offset: é takes two bytes, so the first "l" is at 3, not 2.
    EXPECT_EQ(str_index_of("h\xC3\xA9llo", "l"), 3);
    EXPECT_EQ(str_index_of("abc", "z"), -1);
    EXPECT_EQ(str_index_of("abc", ""), 0);
    EXPECT_EQ(str_index_of("", ""), 0);
}

TEST(RuntimeText, TrimUsesUnicodeWhiteSpace) {
    EXPECT_EQ(str_trim("  a b \t\r\n"), "a b");
    EXPECT_EQ(str_trim("\xE3\x80\x80x\xC2\xA0"), "x");  // ideographic space, no-break space
    EXPECT_EQ(str_trim("\xE2\x80\x8Bx"), "\xE2\x80\x8Bx");  // zero-width space is not White_Space
    EXPECT_EQ(str_trim(" \t "), "");
    EXPECT_EQ(str_trim(""), "");
}

struct SubstringCase {
    std::string text;
    std::int64_t start;
    std::optional<std::int64_t> end;
    std::string expected;
};

TEST(RuntimeText, SubstringClamping) {
    const std::vector<SubstringCase> cases = {
        {"hello", 1, 3, "el"},
        {"hello", 3, 1, ""},
        {"hello", -5, std::nullopt, "hello"},
        {"hello", -5, 99, "hello"},
        {"hello", 2, std::nullopt, "llo"},
        {"hello", 5, std::nullopt, ""},
        {"hello", 99, 100, ""},
        {"hello", 0, -3, ""},
        {"hello", INT64_MIN, INT64_MAX, "hello"},
        {"hello", INT64_MAX, INT64_MIN, ""},
        {"", 0, std::nullopt, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(str_substring(c.text, c.start, c.end), c.expected) << c.text << " " << c.start;
    }
}

TEST(RuntimeText, SubstringCutInsideCharacterMovesToItsStart) {
    const std::string s = "a\xC3\xA9" "b\xE2\x82\xAC" "c\xF0\x9F\x98\x80";  // a é b € c 😀
    // byte offsets: a=0 é=1..2 b=3 €=4..6 c=7 😀=8..11
    const std::vector<SubstringCase> cases = {
        {s, 2, std::nullopt, "\xC3\xA9" "b\xE2\x82\xAC" "c\xF0\x9F\x98\x80"},
        {s, 0, 2, "a"},
        {s, 5, 6, ""},
        {s, 5, 8, "\xE2\x82\xAC" "c"},
        {s, 9, 11, ""},
        {s, 10, 12, "\xF0\x9F\x98\x80"},
        {s, 1, 3, "\xC3\xA9"},
    };
    // Worked cases: 5 and 6 both lie inside € (bytes 4..6) and move to 4, giving the empty text;
    // 5..8 moves to 4..8, giving € and c; 10..12 moves to 8..12, the whole emoji.
    for (const auto& c : cases) {
        EXPECT_EQ(str_substring(c.text, c.start, c.end), c.expected) << c.start << ".." << c.end.value_or(-1);
    }
    // Two halves cut at any offset always put the text back together.
    for (std::int64_t k = 0; k <= static_cast<std::int64_t>(s.size()); ++k) {
        // Both halves move the cut k to the same character start, so the prefix ends exactly where
        // the suffix begins.
        EXPECT_EQ(str_substring(s, 0, k) + str_substring(s, k, std::nullopt), s) << k;
    }
}

TEST(RuntimeText, SubstringOfInvalidBytesNeverReadsOutside) {
    const std::string s = "\x80\xC3x\xE2\x82";  // stray continuation, truncated sequences
    // Offsets from -1 to 7 run past both ends of the five-byte text; each result must be a
    // contiguous run of the original bytes, even where no valid character boundary exists.
    for (std::int64_t a = -1; a <= 7; ++a) {
        for (std::int64_t b = -1; b <= 7; ++b) {
            const std::string part = str_substring(s, a, b);
            EXPECT_LE(part.size(), s.size());
            EXPECT_NE(s.find(part), std::string::npos);
        }
    }
}

TEST(RuntimeText, CaseBuiltinsUseFullMapping) {
    // ß upper-cases to two letters, so the result can be longer than the input.
    EXPECT_EQ(str_to_upper("stra\xC3\x9F" "e"), "STRASSE");
    EXPECT_EQ(str_to_lower("HELLO World"), "hello world");
}
