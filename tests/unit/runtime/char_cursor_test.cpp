// Character indexing through a text's cursor: the answers are those of
// decoding from the start, in every order of access and after the text
// grows; a scan walks each character once, counted through the test hook.
#include "runtime/char_cursor.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/utf8.h"

using namespace orlith;
using runtime::CharCursor;

namespace {

// The characters of `text` as decoding from the start finds them.
std::vector<std::string> characters(const std::string& text) {
    std::vector<std::string> out;
    for (std::size_t pos = 0; pos < text.size();) {
        const std::size_t begin = pos;
        utf8::decode(text, pos);
        out.push_back(text.substr(begin, pos - begin));
    }
    return out;
}

// Texts with every kind of character: ASCII, two- to four-byte sequences,
// and bytes that decode alone (stray continuation bytes, cut, overlong and
// out-of-range sequences, surrogates).
const std::vector<std::string> kTexts = {
    "",
    "abc",
    "h\xC3\xA9llo",
    "\xE2\x82\xAC",
    "\xF0\x9F\x98\x80x\xF0\x9F\x98\x80",
    "\xFF",
    "a\x80\x80" "b",
    "\x80\x80\x80\x80\x80",
    "\xC3",
    "\xE2\x82",
    "\xE2\x82x",
    "\xF0\x9F\x98",
    "\xC0\xAF",
    "\xED\xA0\x80",
    "\xF4\x90\x80\x80",
    "\xC3\xA9\xA9",
    "\xE2\x82\xAC\x80\x80\x80\x80\xE2\x82\xAC",
    "\xC3\xA9\xF0\x9F\x98\x80\x80z\xE2\x82",
};

// Orders of access over n characters: forward, backward, from both ends
// towards the middle, and leaps.
std::vector<std::vector<std::size_t>> orders(std::size_t n) {
    std::vector<std::size_t> forward, backward, ends, leaps;
    for (std::size_t i = 0; i < n; ++i) {
        forward.push_back(i);
        backward.push_back(n - 1 - i);
        ends.push_back(i % 2 == 0 ? i / 2 : n - 1 - i / 2);
        leaps.push_back(i * 7 % n);
    }
    return {forward, backward, ends, leaps};
}

void expect_agrees(CharCursor& cursor, const std::string& text, const std::vector<std::size_t>& order,
                   const std::string& what) {
    const std::vector<std::string> expected = characters(text);
    for (const std::size_t i : order) {
        const auto got = cursor.char_at(text, static_cast<std::int64_t>(i));
        ASSERT_TRUE(got.has_value()) << what << " at " << i;
        EXPECT_EQ(std::string(*got), expected[i]) << what << " at " << i;
    }
}

}  // namespace

TEST(CharCursor, AgreesWithDecodingFromTheStartInEveryOrder) {
    for (const std::string& text : kTexts) {
        const std::size_t n = characters(text).size();
        CharCursor shared;  // one cursor through all the orders, as a text keeps it
        for (const auto& order : orders(n)) {
            CharCursor fresh;
            expect_agrees(fresh, text, order, "fresh: " + text);
            expect_agrees(shared, text, order, "shared: " + text);
        }
    }
}

TEST(CharCursor, IndexesOutOfRangeAndTheCount) {
    for (const std::string& text : kTexts) {
        const auto n = static_cast<std::int64_t>(characters(text).size());
        CharCursor cursor;
        for (const std::int64_t i : {std::int64_t{-1}, n, n + 1, static_cast<std::int64_t>(text.size()), INT64_MIN,
                                     INT64_MAX}) {
            EXPECT_FALSE(cursor.char_at(text, i).has_value()) << text << " at " << i;
        }
        EXPECT_EQ(cursor.count(text), static_cast<std::size_t>(n)) << text;
        EXPECT_EQ(cursor.char_at(text, 0).has_value(), n > 0) << text;
        EXPECT_EQ(cursor.count(text), static_cast<std::size_t>(n)) << text;
    }
}

// A cursor left anywhere in a text stays right when the text grows, also
// where the growth completes a cut sequence at the old end.
TEST(CharCursor, FollowsTheTextWhenItGrows) {
    struct Case {
        std::string head, tail;
    };
    const std::vector<Case> cases = {
        {"\xE2\x82", "\xAC"},   {"\xE2", "\x82\xAC"},          {"\xC3", "\xA9x"},
        {"ab\xF0\x9F", "\x98\x80"}, {"h\xC3\xA9", "llo"},       {"abc", "\x80"},
        {"abcdef\xE2\x82", "\xAC"}, {"\xC3\xA9\xC3\xA9\xC3", "\xA9"}, {"", "\xC3\xA9"},
    };
    for (const Case& c : cases) {
        const std::size_t head_count = characters(c.head).size();
        for (std::size_t at = 0; at <= head_count; ++at) {
            CharCursor cursor;
            if (at < head_count) {
                cursor.char_at(c.head, static_cast<std::int64_t>(at));
            } else {
                cursor.count(c.head);
            }
            const std::string text = c.head + c.tail;
            cursor.appended(c.head.size());
            const std::string what = c.head + " + " + c.tail + " from " + std::to_string(at);
            EXPECT_EQ(cursor.count(text), characters(text).size()) << what;
            expect_agrees(cursor, text, orders(characters(text).size())[1], what);
        }
    }
}

// The walk counts: a scan from either end walks each character about once,
// where decoding from the start each time would walk n * n / 2.
TEST(CharCursor, ScansWalkEachCharacterOnce) {
    constexpr std::size_t n = 5000;
    std::string accented, tail_accented(n - 1, 'a');
    for (std::size_t i = 0; i < n; ++i) accented += i % 3 == 0 ? "\xC3\xA9" : "b";
    tail_accented += "\xE2\x82\xAC";
    struct Case {
        const char* name;
        std::string text;
        std::vector<std::size_t> order;
        std::uint64_t most;
    };
    const std::vector<Case> cases = {
        {"forward", accented, orders(n)[0], n},
        {"backward", accented, orders(n)[1], 2 * n},
        // Below the cursor, single-byte characters need no walk.
        {"accent at the end, read last first", tail_accented, [] {
             std::vector<std::size_t> o{n - 1};
             for (std::size_t i = 0; i < n; ++i) o.push_back(i * 7 % n);
             return o;
         }(), n},
    };
    for (const Case& c : cases) {
        CharCursor cursor;
        runtime::count_walked_characters(true);
        expect_agrees(cursor, c.text, c.order, c.name);
        const std::uint64_t walked = runtime::walked_characters();
        runtime::count_walked_characters(false);
        EXPECT_LE(walked, c.most) << c.name;
        EXPECT_GE(walked, n / 2) << c.name;  // the hook counts
    }
}

TEST(CharCursor, TwoTextsScannedInTurnKeepTheirOwnPlaces) {
    constexpr std::size_t n = 3000;
    std::string a, b;
    for (std::size_t i = 0; i < n; ++i) {
        a += "\xC3\xA9";
        b += "\xE2\x82\xAC";
    }
    CharCursor ca, cb;
    runtime::count_walked_characters(true);
    for (std::size_t i = 0; i < n; ++i) {
        ASSERT_EQ(std::string(*ca.char_at(a, static_cast<std::int64_t>(i))), "\xC3\xA9");
        ASSERT_EQ(std::string(*cb.char_at(b, static_cast<std::int64_t>(i))), "\xE2\x82\xAC");
    }
    const std::uint64_t walked = runtime::walked_characters();
    runtime::count_walked_characters(false);
    EXPECT_LE(walked, 2 * n);
}
