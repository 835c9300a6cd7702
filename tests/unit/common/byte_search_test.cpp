#include "common/byte_search.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <random>
#include <string>
#include <string_view>

namespace {

using orlith::common::ol_bytes_two_way;
using orlith::common::ol_find_bytes;

std::size_t find(std::string_view hay, std::string_view needle) {
    return ol_find_bytes(hay.data(), hay.size(), needle.data(), needle.size());
}

std::size_t two_way(std::string_view hay, std::string_view needle) {
    return ol_bytes_two_way(reinterpret_cast<const unsigned char*>(hay.data()), hay.size(),
                            reinterpret_cast<const unsigned char*>(needle.data()), needle.size());
}

// Joins texts out of line: g++ 12 misreads the inlined string sums of the
// table below as reading past a short string.
[[gnu::noinline]] std::string cat(std::string a, std::string_view b, std::string_view c = {}) {
    a.append(b);
    a.append(c);
    return a;
}

TEST(ByteSearch, Table) {
    struct Case {
        std::string hay, needle;
        std::size_t expected;
    };
    const Case cases[] = {
        {"", "", 0},
        {"abc", "", 0},
        {"", "a", OL_BYTES_NOT_FOUND},
        {"ab", "abc", OL_BYTES_NOT_FOUND},
        {"abc", "abc", 0},
        {"xabcabc", "abc", 1},
        {"aaaaab", "aab", 3},
        {"abababababc", "ababc", 6},
        {"abababababa", "ababc", OL_BYTES_NOT_FOUND},
        {std::string("a\0b\0c", 5), std::string("\0c", 2), 3},
        {"\xFF\x80\xFF\x81", "\xFF\x81", 2},
        {"caf\xC3\xA9 caf\xC3\xA9", "\xC3\xA9 c", 3},
        // Long needles, past the quick route's budget.
        {std::string(1000, 'a'), cat(std::string(200, 'a'), "b"), OL_BYTES_NOT_FOUND},
        {cat(std::string(1000, 'a'), "b"), cat(std::string(200, 'a'), "b"), 800},
        {cat(std::string(1000, 'a'), "b", std::string(9, 'a')), cat("b", std::string(9, 'a')), 1000},
        {cat(std::string(999, 'a'), "ba"), cat(std::string(300, 'a'), "ba"), 699},
    };
    for (const auto& c : cases) EXPECT_EQ(find(c.hay, c.needle), c.expected) << c.hay.size() << " / " << c.needle;
}

// Random texts over two and three letters (dense with partial matches and
// periodic needles, the hard cases for both routes), against
// std::string_view::find.
TEST(ByteSearch, AgreesWithStringViewFind) {
    std::mt19937 random(63);
    std::string hay, needle;
    for (int round = 0; round < 200000; ++round) {
        const int letters = 2 + round % 2;
        const auto letter = [&] { return static_cast<char>('a' + random() % letters); };
        hay.assign(random() % 80, 'a');
        for (char& c : hay) c = letter();
        const std::size_t n = 1 + random() % 24;
        if (round % 3 == 0 && !hay.empty()) {
            // A piece of the text, maybe with one letter changed: found, or
            // nearly.
            const std::size_t at = random() % hay.size();
            needle = hay.substr(at, n);
            if (round % 6 == 0) needle[random() % needle.size()] = letter();
        } else if (round % 3 == 1) {
            // A short word repeated, maybe ending in another letter.
            std::string word(1 + random() % 4, 'a');
            for (char& c : word) c = letter();
            needle.clear();
            while (needle.size() < n) needle += word;
            needle.resize(n);
            if (round % 4 == 1) needle.back() = letter();
        } else {
            needle.assign(n, 'a');
            for (char& c : needle) c = letter();
        }
        const std::size_t expected = std::string_view(hay).find(needle);
        ASSERT_EQ(find(hay, needle), expected) << hay << " / " << needle;
        // Two-Way alone, which the quick route reaches only after a while.
        if (hay.size() >= needle.size()) {
            ASSERT_EQ(two_way(hay, needle), expected) << hay << " / " << needle;
        }
    }
}

// Texts where comparing at every place costs the product of the lengths:
// 4,000,000 bytes and needles of 400,001. Each search takes milliseconds when
// linear and minutes when not; the bound leaves room for a loaded machine.
TEST(ByteSearch, LongNeedlesCostTheirLength) {
    const std::size_t n = 4000000, m = 400000;
    struct Case {
        const char* name;
        std::string hay, needle;
        std::size_t expected;
    };
    std::string ab;
    while (ab.size() < n) ab += "ab";
    const Case cases[] = {
        {"one letter, last byte differs", std::string(n, 'a'), std::string(m, 'a') + "b", OL_BYTES_NOT_FOUND},
        {"one letter, first byte differs", std::string(n, 'a'), "b" + std::string(m, 'a'), OL_BYTES_NOT_FOUND},
        {"one letter, middle byte differs", std::string(n, 'a'), std::string(m / 2, 'a') + "b" + std::string(m / 2, 'a'),
         OL_BYTES_NOT_FOUND},
        {"periodic, found at the end", std::string(n, 'a') + "b", std::string(m, 'a') + "b", n - m},
        {"two letters, period broken", ab, ab.substr(0, m) + "b", OL_BYTES_NOT_FOUND},
    };
    for (const auto& c : cases) {
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(find(c.hay, c.needle), c.expected) << c.name;
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5)) << c.name;
    }
}

}  // namespace
