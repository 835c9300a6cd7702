/*
 * Tests float_text, which writes a double positionally with the shortest digits that read back to
 * it, never with an exponent. A table of fixed cases covers signs, zeros, NaN and infinities; a
 * random sweep checks round-tripping.
 */
#include "common/float_text.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <random>

using orlith::float_text;

TEST(FloatText, ShortestDigitsWrittenPositionally) {
    struct Case {
        double value;
        const char* text;
    };
    const Case cases[] = {
        {2.0, "2"},
        {-2.5, "-2.5"},
        {0.1, "0.1"},
        {0.1 + 0.2, "0.30000000000000004"},
        {1e-7, "0.0000001"},
        {123.456, "123.456"},
        {1e21, "1000000000000000000000"},
        {1e23, "100000000000000000000000"},  // shortest digits, not the exact binary value
        {0.0, "0"},
        {-0.0, "-0"},
        {std::numeric_limits<double>::quiet_NaN(), "NaN"},
        {std::numeric_limits<double>::infinity(), "inf"},
        {-std::numeric_limits<double>::infinity(), "-inf"},
    };
    for (const Case& c : cases) EXPECT_EQ(float_text(c.value), c.text) << c.text;

    // The smallest subnormal is about 4.94e-324, and its shortest digit is 5 at the 324th decimal
    // place: 323 zeros after the point.
    const std::string tiny = float_text(std::numeric_limits<double>::denorm_min());
    EXPECT_EQ(tiny, "0." + std::string(323, '0') + "5");
    // The largest double is about 1.7976931348623157e308, so it prints as 309 integer digits:
    // those 17 digits, then zeros.
    const std::string huge = float_text(std::numeric_limits<double>::max());
    EXPECT_EQ(huge.size(), 309u);
    EXPECT_EQ(huge.substr(0, 17), "17976931348623157");
}

TEST(FloatText, EveryTextReadsBackToTheSameDouble) {
    std::mt19937_64 random(12345);
    for (int i = 0; i < 20000; ++i) {
        // Random 64-bit patterns cover negatives, subnormals and every exponent. NaN and
        // infinities are skipped because comparing them through strtod would not test
        // round-tripping.
        const double value = std::bit_cast<double>(random());
        if (!std::isfinite(value)) continue;
        const std::string text = float_text(value);
        EXPECT_EQ(text.find('e'), std::string::npos) << text;
        EXPECT_EQ(std::strtod(text.c_str(), nullptr), value) << text;
    }
}
