#include "runtime/unicode.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/utf8.h"

using namespace orlith;
using namespace orlith::runtime;

namespace {
struct CaseRow {
    const char* input;
    const char* expected;
};
}  // namespace

TEST(RuntimeUnicode, UpperCaseTable) {
    const std::vector<CaseRow> rows = {
        {"abc xyz 123", "ABC XYZ 123"},
        {"\xC3\x9F", "SS"},                          // ß
        {"\xEF\xAC\x81", "FI"},                      // ﬁ ligature
        {"\xC5\x89", "\xCA\xBCN"},                   // ŉ -> ʼN
        {"\xCE\x90", "\xCE\x99\xCC\x88\xCC\x81"},    // ΐ -> three characters
        {"\xC3\xA9t\xC3\xA9", "\xC3\x89T\xC3\x89"},  // été
        {"\xCF\x82\xCF\x83", "\xCE\xA3\xCE\xA3"},    // ςσ -> ΣΣ
        {"\xC7\x85", "\xC7\x84"},                    // ǅ title case -> Ǆ
        {"\xD0\xBF\xD1\x80\xD0\xB8", "\xD0\x9F\xD0\xA0\xD0\x98"},  // при
        {"\xF0\x90\x90\xA8", "\xF0\x90\x90\x80"},    // Deseret (4-byte) 𐐨 -> 𐐀
        {"\xE4\xB8\xAD", "\xE4\xB8\xAD"},            // no case
        {"", ""},
    };
    for (const auto& r : rows) EXPECT_EQ(unicode::to_upper(r.input), r.expected) << r.input;
}

TEST(RuntimeUnicode, LowerCaseTable) {
    const std::vector<CaseRow> rows = {
        {"ABC xyz", "abc xyz"},
        {"\xC4\xB0", "i\xCC\x87"},                   // İ -> i + combining dot
        {"\xC3\x89T\xC3\x89", "\xC3\xA9t\xC3\xA9"},
        {"\xE1\xBA\x9E", "\xC3\x9F"},                // ẞ -> ß
        {"\xE2\x84\xAA", "k"},                       // Kelvin sign
        {"\xF0\x90\x90\x80", "\xF0\x90\x90\xA8"},
    };
    for (const auto& r : rows) EXPECT_EQ(unicode::to_lower(r.input), r.expected) << r.input;
}

TEST(RuntimeUnicode, FinalSigma) {
    const std::string S = "\xCE\xA3";      // Σ
    const std::string sigma = "\xCF\x83";  // σ
    const std::string fin = "\xCF\x82";    // ς
    const std::string A = "\xCE\x91", a = "\xCE\xB1";  // Α α
    const std::vector<std::pair<std::string, std::string>> rows = {
        {A + S, a + fin},                          // ends the word
        {A + S + " " + A, a + fin + " " + a},      // followed by a blank
        {S + A, sigma + a},                        // starts a word
        {S, sigma},                                // alone: nothing cased before
        {A + S + A, a + sigma + a},                // inside a word
        {A + S + "'", a + fin + "'"},              // case-ignorable after, then the end
        {A + S + "'" + A, a + sigma + "'" + a},    // case-ignorable, then a letter
        {A + "'" + S, a + "'" + fin},              // case-ignorable between the letter and sigma
        {"1" + S, "1" + sigma},                    // a digit is not cased
        {A + S + ".", a + fin + "."},
    };
    for (const auto& [in, out] : rows) EXPECT_EQ(unicode::to_lower(in), out) << in;
}

TEST(RuntimeUnicode, InvalidBytesPassThrough) {
    const std::string bad = "a\xFF\xC3z\x80";
    EXPECT_EQ(unicode::to_upper(bad), "A\xFF\xC3Z\x80");
    // An invalid byte is neither cased nor case-ignorable for the final-sigma rule.
    EXPECT_EQ(unicode::to_lower("A\xFF\xCE\xA3"), "a\xFF\xCF\x83");
    EXPECT_EQ(unicode::to_lower("A\xCE\xA3\x80"), "a\xCF\x82\x80");
    // A real U+FFFD in the text is a character, not an invalid byte.
    EXPECT_EQ(unicode::to_upper("\xEF\xBF\xBD" "a"), "\xEF\xBF\xBD" "A");
}

TEST(RuntimeUnicode, Properties) {
    EXPECT_TRUE(unicode::is_cased(U'A'));
    EXPECT_TRUE(unicode::is_cased(0x00AA));  // ª is Lowercase, so cased
    EXPECT_FALSE(unicode::is_cased(U'1'));
    EXPECT_TRUE(unicode::is_case_ignorable(U'\''));
    EXPECT_TRUE(unicode::is_case_ignorable(0x0301));  // combining acute
    EXPECT_FALSE(unicode::is_case_ignorable(U'a'));
}

// The trimming code uses utf8::is_white_space, a hand-written switch; it
// must cover exactly the generated White_Space set.
TEST(RuntimeUnicode, WhiteSpaceSwitchMatchesGeneratedTable) {
    int count = 0;
    for (char32_t cp = 0; cp <= 0x10FFFF; ++cp) {
        ASSERT_EQ(utf8::is_white_space(cp), unicode::is_white_space(cp)) << std::hex << static_cast<unsigned>(cp);
        count += unicode::is_white_space(cp) ? 1 : 0;
    }
    EXPECT_EQ(count, 25);
}

// Word characters: the Alphabetic property or a number category (Nd, Nl, No).
TEST(RuntimeUnicode, Alphanumeric) {
    struct Row {
        char32_t cp;
        bool expected;
    };
    const std::vector<Row> rows = {
        {U'a', true},     {U'Z', true},     {U'0', true},     {U'9', true},
        {0x0416, true},   // Ж (Cyrillic letter)
        {0x0669, true},   // Arabic-Indic digit nine (Nd)
        {0x2164, true},   // Roman numeral five (Nl)
        {0x00B2, true},   // superscript two (No)
        {0x00BD, true},   // vulgar fraction one half (No)
        {0x4E2D, true},   // CJK ideograph
        {0x0345, true},   // combining ypogegrammeni: a mark, yet Alphabetic
        {U'_', false},    {U' ', false},    {U'(', false},    {U'-', false},
        {0x0301, false},  // combining acute: a mark, not Alphabetic
        {0x1F600, false}, // emoji
        {0x00A0, false},  // no-break space
        {0x10FFFF, false},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(unicode::is_alphanumeric(r.cp), r.expected) << std::hex << static_cast<unsigned>(r.cp);
    }
}
