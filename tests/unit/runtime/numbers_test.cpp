/*
 * Tests the runtime's numeric helpers with tables of inputs and expected results: float text,
 * integer parsing with and without trimming, float-to-int conversion, abs, the math wrappers and
 * integer ranges. Ranges are checked near both Int limits, where stepping past the end would
 * overflow. An IntRange holds a count, and range_value computes each element from that count
 * instead of storing the elements.
 */
#include "runtime/numbers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

#include "common/float_text.h"

using namespace orlith::runtime;

namespace {
// The Int limits serve both as inputs and as expected results across the tables.
constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
}  // namespace

TEST(RuntimeNumbers, FormatFloatTable) {
    // Whole floats print without a decimal point, signed zero keeps its sign, and large or tiny
    // values print in full positional form with no exponent; the literal 9007199254740993 cannot
    // be held exactly, so the double already equals 9007199254740992.
    const std::vector<std::pair<double, std::string>> rows = {
        {3.0, "3"},
        {2.5, "2.5"},
        {-0.0, "-0"},
        {0.0, "0"},
        {1e21, "1000000000000000000000"},
        {0.1, "0.1"},
        {0.1 + 0.2, "0.30000000000000004"},
        {1e-7, "0.0000001"},
        {-1.5, "-1.5"},
        {std::nan(""), "NaN"},
        {std::numeric_limits<double>::infinity(), "inf"},
        {-std::numeric_limits<double>::infinity(), "-inf"},
        {9007199254740993.0, "9007199254740992"},
    };
    for (const auto& [value, text] : rows) EXPECT_EQ(orlith::float_text(value), text);
    // The extremes still fit and read back exactly.
    const std::string big = orlith::float_text(std::numeric_limits<double>::max());
    // DBL_MAX has 309 digits before the point and none after, and strtod reads it back unchanged,
    // so the positional form loses nothing.
    EXPECT_EQ(big.size(), 309u);
    EXPECT_EQ(std::strtod(big.c_str(), nullptr), std::numeric_limits<double>::max());
    const std::string tiny = orlith::float_text(std::numeric_limits<double>::denorm_min());
    // rfind at position 0 only tests that the text starts with 0.000, so no exponent form was
    // used.
    EXPECT_EQ(tiny.rfind("0.000", 0), 0u);
    EXPECT_EQ(std::strtod(tiny.c_str(), nullptr), std::numeric_limits<double>::denorm_min());
}

TEST(RuntimeNumbers, ParseIntTable) {
    struct Row {
        std::string text;
        std::optional<std::int64_t> value;
    };
    // parse_int accepts one optional sign followed by ASCII digits, leading zeros included; an
    // empty or sign-only text, surrounding spaces, other characters and values past either limit
    // all give nullopt.
    const std::vector<Row> rows = {
        {"42", 42},
        {"+7", 7},
        {"-7", -7},
        {"007", 7},
        {"9223372036854775807", kMax},
        {"-9223372036854775808", kMin},
        {"9223372036854775808", std::nullopt},
        {"-9223372036854775809", std::nullopt},
        {"99999999999999999999999", std::nullopt},
        {"", std::nullopt},
        {"+", std::nullopt},
        {"-", std::nullopt},
        {"+-1", std::nullopt},
        {"--1", std::nullopt},
        {"1.5", std::nullopt},
        {" 1", std::nullopt},
        {"12abc", std::nullopt},
        {"\xD9\xA3", std::nullopt},  // Arabic-Indic digit three: only ASCII digits count
    };
    for (const auto& r : rows) EXPECT_EQ(parse_int(r.text), r.value) << r.text;
}

TEST(RuntimeNumbers, ParseIntLineTrimsAndDefaultsToZero) {
    // Unlike parse_int, parse_int_line strips whitespace first, Unicode spaces included, and
    // returns 0 instead of failing.
    EXPECT_EQ(parse_int_line(" 7 "), 7);
    EXPECT_EQ(parse_int_line("\t-12\r"), -12);
    EXPECT_EQ(parse_int_line("\xE3\x80\x80" "5"), 5);  // ideographic space
    EXPECT_EQ(parse_int_line("abc"), 0);
    EXPECT_EQ(parse_int_line(""), 0);
}

TEST(RuntimeNumbers, FloatToIntRoundsHalfAwayAndSaturates) {
    // Halves round away from zero, values beyond the Int range clamp to the nearest limit and NaN
    // gives 0; 0.49999999999999994 must give 0, which adding 0.5 and truncating would not, since
    // that sum rounds to 1.0 in double.
    const std::vector<std::pair<double, std::int64_t>> rows = {
        {3.7, 4},
        {-3.5, -4},
        {2.5, 3},
        {-2.5, -3},
        {0.49999999999999994, 0},
        {-0.0, 0},
        {1e300, kMax},
        {-1e300, kMin},
        {9223372036854775807.0, kMax},  // rounds to 2^63, just past the top
        {-9223372036854775808.0, kMin},
        {9223372036854774784.0, 9223372036854774784},  // largest double below 2^63
        {std::numeric_limits<double>::infinity(), kMax},
        {-std::numeric_limits<double>::infinity(), kMin},
        {std::nan(""), 0},
    };
    for (const auto& [value, expected] : rows) EXPECT_EQ(float_to_int(value), expected) << value;
    EXPECT_EQ(int_to_float(3), 3.0);
}

TEST(RuntimeNumbers, AbsKeepsSmallestInt) {
    EXPECT_EQ(math_abs(-5), 5);
    EXPECT_EQ(math_abs(5), 5);
    EXPECT_EQ(math_abs(0), 0);
    // The negation of kMin does not fit in an Int, so math_abs returns kMin unchanged.
    EXPECT_EQ(math_abs(kMin), kMin);
    EXPECT_EQ(math_abs(kMin + 1), kMax);
}

TEST(RuntimeNumbers, MathFunctions) {
    EXPECT_EQ(math_sqrt(16.0), 4.0);
    EXPECT_TRUE(std::isnan(math_sqrt(-1.0)));
    EXPECT_EQ(math_floor(-1.5), -2.0);
    EXPECT_EQ(math_ceil(-1.5), -1.0);
    // math_round rounds halves away from zero, as float_to_int does, not to even.
    EXPECT_EQ(math_round(0.5), 1.0);
    EXPECT_EQ(math_round(-0.5), -1.0);
    EXPECT_EQ(math_round(2.5), 3.0);
    EXPECT_EQ(math_round(-2.5), -3.0);
    EXPECT_DOUBLE_EQ(math_atan2(1.0, 1.0), std::atan(1.0));
    EXPECT_EQ(math_atan2(0.0, 0.0), 0.0);
    EXPECT_EQ(math_sin(0.0), 0.0);
    EXPECT_EQ(math_cos(0.0), 1.0);
    EXPECT_EQ(math_tan(0.0), 0.0);
}

namespace {
// Expands a range into its values through int_range and range_value; an error is recorded as a
// test failure and yields an empty list.
std::vector<std::int64_t> values(std::int64_t a, std::int64_t b, std::int64_t step) {
    auto range = int_range(a, b, step);
    EXPECT_TRUE(range.ok());
    std::vector<std::int64_t> out;
    if (range.ok()) {
        for (std::uint64_t i = 0; i < range->count; ++i) out.push_back(range_value(*range, i));
    }
    return out;
}
using V = std::vector<std::int64_t>;
}  // namespace

TEST(RuntimeNumbers, RangeTable) {
    EXPECT_EQ(values(0, 5, 1), (V{0, 1, 2, 3, 4}));
    EXPECT_EQ(values(2, 5, 1), (V{2, 3, 4}));
    // Negative steps count down, and the end is excluded in both directions.
    EXPECT_EQ(values(10, 0, -3), (V{10, 7, 4, 1}));
    EXPECT_EQ(values(5, 0, -2), (V{5, 3, 1}));
    EXPECT_EQ(values(0, 10, 3), (V{0, 3, 6, 9}));
    EXPECT_EQ(values(0, 0, 1), V{});
    EXPECT_EQ(values(3, 1, 1), V{});
    EXPECT_EQ(values(1, 3, -1), V{});
    // A zero step is the one error in these tables, and it is reported with its message text.
    auto zero = int_range(0, 10, 0);
    ASSERT_FALSE(zero.ok());
    EXPECT_EQ(zero.error(), "'range' step cannot be zero");
}

TEST(RuntimeNumbers, RangeNearIntLimitsStopsWithoutOverflow) {
    // Each range stops where the next value would pass the limit: from kMax - 5 with step 4 the
    // values are kMax - 5 and kMax - 1, and the next one, kMax + 3, would overflow.
    EXPECT_EQ(values(kMax - 2, kMax, 1), (V{kMax - 2, kMax - 1}));
    EXPECT_EQ(values(kMax - 5, kMax, 4), (V{kMax - 5, kMax - 1}));
    EXPECT_EQ(values(kMax - 1, kMax, kMax), (V{kMax - 1}));
    EXPECT_EQ(values(kMin + 2, kMin, -1), (V{kMin + 2, kMin + 1}));
    EXPECT_EQ(values(kMin + 5, kMin, kMin), (V{kMin + 5}));
    // From kMin by kMax the values are kMin, then kMin + kMax = -1, then -1 + kMax = kMax - 1; the
    // next one would pass kMax.
    EXPECT_EQ(values(kMin, kMax, kMax), (V{kMin, -1, kMax - 1}));
    EXPECT_EQ(values(kMax, kMin, kMin), (V{kMax, -1}));
    // An IntRange counts the values without building any of them.
    auto whole = int_range(kMin, kMax, 1);
    ASSERT_TRUE(whole.ok());
    // From kMin to kMax by 1 there are 2^64 - 1 values, the largest count an unsigned 64-bit field
    // holds, and the last one is kMax - 1 because the end is excluded.
    EXPECT_EQ(whole->count, ~std::uint64_t{0});
    EXPECT_EQ(range_value(*whole, whole->count - 1), kMax - 1);
}
