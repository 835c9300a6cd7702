/*
 * Checks how JsonValue writes compact JSON and how numbers compare. Doubles are written in
 * shortest positional form, Ints as their exact digits, non-finite values as null, strings with
 * minimal escaping and containers in stored order. Writing must not recurse on deep trees built in
 * code. Parsing written text must give an equal value and the same text again, and pseudo-random
 * doubles must round-trip bit for bit.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <sstream>
#include <string>

#include "json/json_value.h"

namespace orlith {
namespace {

struct NumberCase {
    double value;
    std::string text;
};

void PrintTo(const NumberCase& c, std::ostream* os) { *os << "expected " << c.text; }

class WritesNumbers : public ::testing::TestWithParam<NumberCase> {};

// The whole string is compared, so any exponent, trailing .0 or extra digit fails the case.
TEST_P(WritesNumbers, AsIntegerOrShortestPositional) {
    EXPECT_EQ(json::num_val(GetParam().value).to_json_string(), GetParam().text);
}

constexpr double kInf = std::numeric_limits<double>::infinity();

// The text is the fewest digits that read back as the same double, laid out without an exponent:
// 0.1 stays 0.1, 1/3 gives sixteen threes and 1e21 gives 22 digits. A whole value has no point.
// The literal 9007199254740993.0 is already 2^53 as a double, so it writes ...992.
INSTANTIATE_TEST_SUITE_P(
    Json, WritesNumbers,
    ::testing::Values(NumberCase{3.0, "3"}, NumberCase{-0.0, "-0"}, NumberCase{0.0, "0"},
                      NumberCase{0.5, "0.5"}, NumberCase{-2.5, "-2.5"}, NumberCase{0.1, "0.1"},
                      NumberCase{1e-7, "0.0000001"}, NumberCase{-32601.0, "-32601"},
                      NumberCase{123456.789, "123456.789"}, NumberCase{1e21, "1000000000000000000000"},
                      NumberCase{9007199254740993.0, "9007199254740992"},
                      NumberCase{-9223372036854775808.0, "-9223372036854775808"},
                      NumberCase{1e15, "1000000000000000"}, NumberCase{999999999999999.0, "999999999999999"},
                      NumberCase{1.0 / 3.0, "0.3333333333333333"},
                      // JSON has no NaN or infinity: null, which reads back.
                      NumberCase{std::numeric_limits<double>::quiet_NaN(), "null"},
                      NumberCase{-std::numeric_limits<double>::quiet_NaN(), "null"}, NumberCase{kInf, "null"},
                      NumberCase{-kInf, "null"}));

struct IntCase {
    std::int64_t value;
    std::string text;
};

void PrintTo(const IntCase& c, std::ostream* os) { *os << "expected " << c.text; }

class WritesInts : public ::testing::TestWithParam<IntCase> {};

// An Int is written as its own digits, never through a double.
TEST_P(WritesInts, AsTheirOwnDigits) {
    // Reading the text back must give the same Int, and *back == v checks the whole value, not
    // just as_i64.
    const JsonValue v = json::int_val(GetParam().value);
    EXPECT_EQ(v.to_json_string(), GetParam().text);
    auto back = JsonValue::parse(GetParam().text);
    ASSERT_TRUE(back.ok());
    EXPECT_EQ(back->as_i64(), GetParam().value);
    EXPECT_EQ(*back, v);
}

// 2^53+1 and both int64 limits would change or lose exactness through a double, so these cases
// pass only if Ints are written as their own digits.
INSTANTIATE_TEST_SUITE_P(Json, WritesInts,
                         ::testing::Values(IntCase{0, "0"}, IntCase{-1, "-1"},
                                           IntCase{9007199254740993, "9007199254740993"},
                                           IntCase{-9007199254740993, "-9007199254740993"},
                                           IntCase{std::numeric_limits<std::int64_t>::max(), "9223372036854775807"},
                                           IntCase{std::numeric_limits<std::int64_t>::min(), "-9223372036854775808"}));

// NaN and infinity nested in an array or object are written as null too, so the whole text still
// parses.
TEST(JsonWriter, NonFiniteNumbersInsideContainersStayReadable) {
    const JsonValue v = JsonValue::array({json::num_val(std::numeric_limits<double>::quiet_NaN()),
                                          json::obj({{"x", json::num_val(-kInf)}})});
    EXPECT_EQ(v.to_json_string(), R"([null,{"x":null}])");
    EXPECT_TRUE(JsonValue::parse(v.to_json_string()).ok());
}

// An exact integer equals a float only when the float is that integer.
TEST(JsonNumber, ExactIntegersCompareByValue) {
    // An Int and a float compare by mathematical value: 5 equals 5.0 and -0.0 equals 0. The int64
    // maximum is not 2^63, and 2^53+1 is not 2^53, even though converting the Int to double would
    // make them equal. -2^63 is exact as a double, so the minimum equals its float.
    EXPECT_EQ(json::int_val(5), json::num_val(5.0));
    EXPECT_EQ(json::num_val(-0.0), json::int_val(0));
    EXPECT_NE(json::int_val(9007199254740993), json::num_val(9007199254740992.0));
    EXPECT_NE(json::int_val(std::numeric_limits<std::int64_t>::max()), json::num_val(9223372036854775808.0));
    EXPECT_NE(json::int_val(2), json::num_val(2.5));
    EXPECT_EQ(json::int_val(std::numeric_limits<std::int64_t>::min()), json::num_val(-9223372036854775808.0));
}

// The digits of a literal beyond Int equal a float only when they are all of
// its digits, and never an Int.
TEST(JsonNumber, DigitsBeyondIntCompareAsWritten) {
    // A literal past the int64 range keeps its digits, without leading zeros, and compares by
    // them. It equals another such literal with the same digits, and a float only when that
    // float's exact value has those digits; 123456789012345683968 is that value for
    // 123456789012345678901.0. Adding .0 makes a float, so it no longer equals the digits.
    // big_integer_digits gives the signed digits, or null for a float or a literal that fits an
    // Int.
    const auto read = [](const char* text) { return JsonValue::parse(text).value(); };
    EXPECT_EQ(read("123456789012345678901"), read("0123456789012345678901"));
    EXPECT_NE(read("123456789012345678901"), read("123456789012345678902"));
    EXPECT_NE(read("123456789012345678901"), json::num_val(123456789012345678901.0));
    EXPECT_NE(read("123456789012345678901"), read("123456789012345678901.0"));
    EXPECT_EQ(read("123456789012345683968"), json::num_val(123456789012345678901.0));
    EXPECT_EQ(read("-9223372036854775809"), read("-9223372036854775809"));
    EXPECT_NE(read("9223372036854775808"), json::int_val(std::numeric_limits<std::int64_t>::max()));
    EXPECT_EQ(read("9223372036854775808"), json::num_val(9223372036854775808.0));
    EXPECT_EQ(*read("-99999999999999999999").big_integer_digits(), "-99999999999999999999");
    EXPECT_EQ(read("99999999999999999999.5").big_integer_digits(), nullptr);
    EXPECT_EQ(read("9223372036854775807").big_integer_digits(), nullptr);
}

// The largest double writes as all 309 of its integer digits. The smallest subnormal writes as a
// point, 323 zeros and a 5, since even extreme values are laid out positionally. That long text
// must still read back to the same subnormal.
TEST(JsonWriter, ExtremeMagnitudesWriteEveryDigitWithoutExponent) {
    const std::string big = json::num_val(std::numeric_limits<double>::max()).to_json_string();
    EXPECT_EQ(big.size(), 309u);
    EXPECT_EQ(big.substr(0, 17), "17976931348623157");
    EXPECT_EQ(big.find_first_not_of("0123456789"), std::string::npos);

    const std::string tiny = json::num_val(std::numeric_limits<double>::denorm_min()).to_json_string();
    EXPECT_EQ(tiny, "0." + std::string(323, '0') + "5");
    auto back = JsonValue::parse(tiny);
    ASSERT_TRUE(back.ok());
    EXPECT_EQ(back->as_number(), std::numeric_limits<double>::denorm_min());
}

struct StringCase {
    std::string value;
    std::string text;
};

void PrintTo(const StringCase& c, std::ostream* os) { *os << "expected " << c.text; }

class WritesStrings : public ::testing::TestWithParam<StringCase> {};

TEST_P(WritesStrings, EscapesOnlyWhatItMust) {
    EXPECT_EQ(json::str_val(GetParam().value).to_json_string(), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Json, WritesStrings,
    ::testing::Values(StringCase{"", R"("")"}, StringCase{"plain", R"("plain")"},
                      StringCase{"\x1f", R"("\u001f")"}, StringCase{"\x1b", R"("\u001b")"},
                      StringCase{"\x0b", R"("\u000b")"}, StringCase{std::string("\0", 1), R"("\u0000")"},
                      StringCase{"\b\t\n\f\r", R"("\b\t\n\f\r")"},
                      StringCase{"say \"hi\"", R"("say \"hi\"")"}, StringCase{"a\\b", R"("a\\b")"},
                      StringCase{"/", R"("/")"}, StringCase{"\x7f", "\"\x7f\""},
                      StringCase{"\xC3\xA9\xE2\x82\xAC", "\"\xC3\xA9\xE2\x82\xAC\""}));

// Members are written in stored order, duplicate keys included, with no spaces after commas or
// colons, and keys are escaped like any string.
TEST(JsonWriter, ContainersAreCompactInStoredOrder) {
    JsonValue v =
        json::obj({{"z", json::num_val(1)},
                   {"a", JsonValue::array({JsonValue::null(), JsonValue::boolean(true), json::str_val("x")})},
                   {"z", JsonValue::object({})},
                   {"we\"ird", JsonValue::array({})}});
    EXPECT_EQ(v.to_json_string(), R"({"z":1,"a":[null,true,"x"],"z":{},"we\"ird":[]})");
}

// write_json appends to the caller's string instead of replacing it, so one buffer can collect
// several values.
TEST(JsonWriter, AppendsToTheCallersBuffer) {
    std::string out = "prefix:";
    json::num_val(2).write_json(out);
    EXPECT_EQ(out, "prefix:2");
}

// Streaming with << gives the same compact text as to_json_string.
TEST(JsonWriter, DisplayFormIsTheCompactText) {
    std::ostringstream os;
    os << json::obj({{"a", json::num_val(0.5)}});
    EXPECT_EQ(os.str(), R"({"a":0.5})");
}

TEST(JsonWriter, DeepTreesBuiltInCodeAreWrittenWithoutRecursion) {
    // Deeper than the reader allows: the writer walks it iteratively.
    constexpr int kDepth = 20000;
    JsonValue v = json::num_val(7);
    // An Object wraps v at each even i and an Array at each odd i, so after 20000 levels the
    // outermost container is an Array.
    for (int i = 0; i < kDepth; ++i) {
        // Built without initializer lists, which would copy the whole tree each time.
        if (i % 2) {
            JsonValue::Array items;
            items.push_back(std::move(v));
            v = JsonValue::array(std::move(items));
        } else {
            JsonValue::Object members;
            members.emplace_back("k", std::move(v));
            v = JsonValue::object(std::move(members));
        }
    }
    const std::string text = v.to_json_string();
    // Each Array level adds 2 characters and each Object level adds 6 for {"k":}. With 10000 of
    // each plus the 7, that is 20000 + 60000 + 1 = 80001.
    EXPECT_EQ(text.size(),
              static_cast<std::size_t>(kDepth / 2) * 2 + static_cast<std::size_t>(kDepth / 2) * 6 + 1);
    EXPECT_EQ(text.substr(0, 7), "[{\"k\":[");
    // Take the tree apart one level at a time so no destructor recurses deeply.
    while (true) {
        // The child is moved into inner before the assignment, so it stays alive while v's old
        // contents, which own it, are destroyed.
        if (auto* items = v.as_array(); items && !items->empty()) {
            JsonValue inner = std::move(items->front());
            v = std::move(inner);
        } else if (auto* members = v.as_object(); members && !members->empty()) {
            JsonValue inner = std::move(members->front().second);
            v = std::move(inner);
        } else {
            break;
        }
    }
    EXPECT_EQ(v, json::num_val(7));
}

// Each document is parsed, written, parsed and written again, and the two values must be equal and
// the two texts identical. The documents cover duplicate keys, the int64 limits, long literals
// with leading zeros, a surrogate pair, a lone surrogate half that becomes U+FFFD, and the extreme
// doubles.
TEST(JsonRoundTrip, ReadingWrittenTextGivesTheSameValue) {
    const char* docs[] = {
        R"({"name":"orlith","version":"1.0.0","deps":{"a":{"path":"../a"}},"n":[1,-2.5,0.1,1e-7,3e20]})",
        R"([null,true,false,"\u001f\"\\é",[],{},[[[]]],{"":{"":""}}])",
        R"({"dup":1,"dup":[1,2],"dup":{"dup":null}})",
        R"({"id":9223372036854775807,"t":-9223372036854775808,"n":1234567890123456789})",
        R"({"big":123456789012345678901,"neg":[-99999999999999999999999,00018446744073709551616]})",
        R"("\ud83d\ude00")",
        R"("\ud83d")",
        "1.7976931348623157e308",
        "-4.9406564584124654e-324",
    };
    for (const char* doc : docs) {
        auto first = JsonValue::parse(doc);
        ASSERT_TRUE(first.ok()) << doc << ": " << first.error();
        const std::string text = first->to_json_string();
        auto second = JsonValue::parse(text);
        ASSERT_TRUE(second.ok()) << text << ": " << second.error();
        EXPECT_EQ(*second, *first) << doc;
        EXPECT_EQ(second->to_json_string(), text);
    }
}

TEST(JsonRoundTrip, CompactTextIsAFixedPoint) {
    const char* texts[] = {R"({"a":[1,2,{"b":null}],"c":"d\n"})", R"([0.25,-0,100,"\u0007"])", R"({})",
                           R"("")"};
    for (const char* text : texts) {
        auto v = JsonValue::parse(text);
        ASSERT_TRUE(v.ok()) << text;
        EXPECT_EQ(v->to_json_string(), text);
    }
}

TEST(JsonRoundTrip, RandomNumbersSurviveWriteAndRead) {
    // A fixed xorshift sequence of bit patterns covers the whole double range.
    std::uint64_t state = 0x9E3779B97F4A7C15ull;
    for (int i = 0; i < 20000; ++i) {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        double d;
        std::memcpy(&d, &state, sizeof d);
        // Non-finite patterns are skipped because they write as null, which reads back as no
        // number.
        if (!std::isfinite(d)) continue;
        const std::string text = json::num_val(d).to_json_string();
        auto back = JsonValue::parse(text);
        ASSERT_TRUE(back.ok()) << text;
        const double read = back->as_number().value_or(0.0);
        // memcmp compares bits rather than values, so -0.0 must return as -0.0 and the shortest
        // text must read back to exactly the same double.
        ASSERT_EQ(std::memcmp(&read, &d, sizeof d), 0) << text;
    }
}

}  // namespace
}  // namespace orlith
