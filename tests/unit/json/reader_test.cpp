/*
 * Checks JsonValue::parse from its input text to its result. Valid inputs must write back as given
 * compact text, and number inputs are also checked as an Int and as a float. Invalid inputs must
 * fail with an exact message. Separate tests cover duplicate keys, the numbering of kinds and the
 * nesting limit. Since most expectations are written text, each suite checks the reader and the
 * compact writer together.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "json/json_value.h"

namespace orlith {
namespace {

// One valid input, and the compact text that writing its parsed value must give.
struct ReadCase {
    std::string input;
    std::string written;  // compact text of the value read
};

// Names a failing case by its input instead of a byte dump of the struct.
void PrintTo(const ReadCase& c, std::ostream* os) { *os << "input '" << c.input << "'"; }

class ReadsValid : public ::testing::TestWithParam<ReadCase> {};

// ASSERT ends the case when parsing fails, so v is dereferenced only for a successful result, and
// the error text shows why it failed.
TEST_P(ReadsValid, ParsesAndWritesBackCompactly) {
    const auto& c = GetParam();
    auto v = JsonValue::parse(c.input);
    ASSERT_TRUE(v.ok()) << "input: " << c.input << " error: " << v.error();
    EXPECT_EQ(v->to_json_string(), c.written) << "input: " << c.input;
}

// Blanks include Unicode spaces and line separators, not just JSON's four. Numbers accept leading
// zeros, a bare trailing point and a point right after a minus (so "1." and "-.5" parse). They
// write in shortest positional form with no exponent and underflow to a signed zero. An unknown
// escape such as \x keeps only the character after the backslash, and a byte that is not valid
// UTF-8 becomes U+FFFD. Duplicate keys stay as separate pairs, in their order.
INSTANTIATE_TEST_SUITE_P(
    Json, ReadsValid,
    ::testing::Values(
        // Literals and blanks, including the wider Unicode set.
        ReadCase{"null", "null"}, ReadCase{" true ", "true"}, ReadCase{"\n\tfalse\r\n", "false"},
        ReadCase{"\xC2\xA0"
                 "1"
                 "\xE3\x80\x80",
                 "1"},  // U+00A0 and U+3000
        ReadCase{"\xE2\x80\xA8[\xC2\x85"
                 "1]",
                 "[1]"},  // U+2028, U+0085
        // Numbers use the lenient float syntax.
        ReadCase{"0", "0"}, ReadCase{"-0", "-0"}, ReadCase{"3.0", "3"}, ReadCase{"1.", "1"},
        ReadCase{"-.5", "-0.5"}, ReadCase{"007", "7"}, ReadCase{"1e2", "100"}, ReadCase{"1E+2", "100"},
        ReadCase{"2.5e-1", "0.25"}, ReadCase{"0.1", "0.1"}, ReadCase{"1e-7", "0.0000001"},
        // Too large a magnitude is an infinity, which writes as null.
        ReadCase{"1e21", "1000000000000000000000"}, ReadCase{"1e400", "null"}, ReadCase{"-1e400", "null"},
        ReadCase{"1e-400", "0"}, ReadCase{"-1e-400", "-0"}, ReadCase{"0e99999999999999999999", "0"},
        ReadCase{"1e99999999999999999999", "null"}, ReadCase{"0.000001e-99999999999", "0"},
        ReadCase{"123456789012345678901234567890", "123456789012345678901234567890"},
        // Strings and escapes.
        ReadCase{R"("")", R"("")"}, ReadCase{R"("a\u0041\u00e9")", "\"aA\xC3\xA9\""},
        ReadCase{R"("\"\\\/\b\f\n\r\t")", R"("\"\\/\b\f\n\r\t")"}, ReadCase{R"("\x\q")", R"("xq")"},
        ReadCase{"\"\\\xC3\xA9\"", "\"\xC3\xA9\""},  // backslash before a non-ASCII letter
        ReadCase{R"("\u0000")", R"("\u0000")"}, ReadCase{"\"a\tb\"", R"("a\tb")"},
        ReadCase{"\"\xFF\"", "\"\xEF\xBF\xBD\""},  // invalid UTF-8 reads as U+FFFD
        ReadCase{"\"caf\xC3\xA9 \xF0\x9F\x98\x80\"", "\"caf\xC3\xA9 \xF0\x9F\x98\x80\""},
        // Containers.
        ReadCase{"[ ]", "[]"}, ReadCase{"{ }", "{}"},
        ReadCase{" [ 1 , [ 2 , [ ] ] , { } ] ", "[1,[2,[]],{}]"},
        ReadCase{R"({ "a" : 1 , "b" : [true, null] })", R"({"a":1,"b":[true,null]})"},
        ReadCase{R"({"a":1,"a":2,"b":3,"a":4})", R"({"a":1,"a":2,"b":3,"a":4})"},
        ReadCase{R"([true,false,null])", R"([true,false,null])"}));

// Integer literals that fit an Int keep their exact value; any other number
// text is read as a float and converted to an Int by truncation and
// saturation. An integer literal beyond Int's range is written back with its
// own digits.
struct NumberReadCase {
    std::string input;
    std::string written;
    // as_int is what as_i64 must return, and as_float is what as_number must return, sign of zero
    // included.
    std::int64_t as_int;
    double as_float;
};

void PrintTo(const NumberReadCase& c, std::ostream* os) { *os << "input '" << c.input << "'"; }

class ReadsNumbers : public ::testing::TestWithParam<NumberReadCase> {};

// A value that is no number falls back to 1.0, which no case expects, so it fails. signbit is
// checked separately because -0.0 == 0.0 is true.
TEST_P(ReadsNumbers, KeepIntegersExactly) {
    const auto& c = GetParam();
    auto v = JsonValue::parse(c.input);
    ASSERT_TRUE(v.ok()) << v.error();
    EXPECT_EQ(v->to_json_string(), c.written);
    EXPECT_EQ(v->as_i64(), c.as_int);
    const double f = v->as_number().value_or(1.0);
    EXPECT_EQ(f, c.as_float);
    EXPECT_EQ(std::signbit(f), std::signbit(c.as_float));
}

constexpr std::int64_t kMaxInt = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kMinInt = std::numeric_limits<std::int64_t>::min();
// 2^63 is the double nearest the int64 maximum, so the maximum converts up to it and -2^63 is
// exact.
constexpr double kTwo63 = 9223372036854775808.0;

// 9007199254740993 is 2^53+1, which a double cannot hold. The Int therefore keeps it while the
// float becomes 2^53; 1234567890123456789 likewise rounds to ...768 as a float. A literal past the
// Int range writes back its own digits, without leading zeros, yet converts as a saturated float.
// With e0 or .0 the same digits become a float, so they write back as 9007199254740992.
INSTANTIATE_TEST_SUITE_P(
    Json, ReadsNumbers,
    ::testing::Values(
        NumberReadCase{"9223372036854775807", "9223372036854775807", kMaxInt, kTwo63},
        NumberReadCase{"-9223372036854775808", "-9223372036854775808", kMinInt, -kTwo63},
        NumberReadCase{"9007199254740993", "9007199254740993", 9007199254740993, 9007199254740992.0},
        NumberReadCase{"-9007199254740993", "-9007199254740993", -9007199254740993, -9007199254740992.0},
        NumberReadCase{"1234567890123456789", "1234567890123456789", 1234567890123456789,
                       1234567890123456768.0},
        NumberReadCase{"00042", "42", 42, 42.0},
        // Past the Int range: the float, saturated, and the digits as written
        // (with no leading zeros, which JSON does not write).
        NumberReadCase{"9223372036854775808", "9223372036854775808", kMaxInt, kTwo63},
        NumberReadCase{"-9223372036854775809", "-9223372036854775809", kMinInt, -kTwo63},
        NumberReadCase{"123456789012345678901", "123456789012345678901", kMaxInt, 123456789012345678901.0},
        NumberReadCase{"123456789012345678901234567890", "123456789012345678901234567890", kMaxInt,
                       123456789012345678901234567890.0},
        NumberReadCase{"000123456789012345678901", "123456789012345678901", kMaxInt, 123456789012345678901.0},
        NumberReadCase{"-00099999999999999999999", "-99999999999999999999", kMinInt, -1e20},
        NumberReadCase{"1" + std::string(400, '0'), "1" + std::string(400, '0'), kMaxInt,
                       std::numeric_limits<double>::infinity()},
        // Minus zero keeps its sign as a float.
        NumberReadCase{"-0", "-0", 0, -0.0}, NumberReadCase{"-000", "-0", 0, -0.0},
        NumberReadCase{"0", "0", 0, 0.0},
        // A point or an exponent makes a float, even for an integral value.
        NumberReadCase{"9007199254740993e0", "9007199254740992", 9007199254740992, 9007199254740992.0},
        NumberReadCase{"9007199254740993.0", "9007199254740992", 9007199254740992, 9007199254740992.0},
        NumberReadCase{"1E2", "100", 100, 100.0}, NumberReadCase{"1.5e1", "15", 15, 15.0},
        NumberReadCase{"25e-1", "2.5", 2, 2.5}, NumberReadCase{"-2.7", "-2.7", -2, -2.7},
        NumberReadCase{"1e19", "10000000000000000000", kMaxInt, 1e19},
        NumberReadCase{"-1e400", "null", kMinInt, -std::numeric_limits<double>::infinity()}));

// An escaped surrogate pair is its one character; a half without its partner
// is U+FFFD and what follows it is read on its own.
INSTANTIATE_TEST_SUITE_P(
    Surrogates, ReadsValid,
    ::testing::Values(ReadCase{R"("\ud83d\ude00")", "\"\xF0\x9F\x98\x80\""},
                      ReadCase{R"("\uD83D\uDE00!")", "\"\xF0\x9F\x98\x80!\""},
                      ReadCase{R"("\ud800\udc00")", "\"\xF0\x90\x80\x80\""},  // U+10000
                      ReadCase{R"("\udbff\udfff")", "\"\xF4\x8F\xBF\xBF\""},  // U+10FFFF
                      ReadCase{R"("\ud83d")", "\"\xEF\xBF\xBD\""}, ReadCase{R"("\ude00")", "\"\xEF\xBF\xBD\""},
                      ReadCase{R"("\ude00\ud83d")", "\"\xEF\xBF\xBD\xEF\xBF\xBD\""},
                      ReadCase{R"("\ud83dx")", "\"\xEF\xBF\xBDx\""},
                      ReadCase{R"("\ud83d\n")", "\"\xEF\xBF\xBD\\n\""},
                      ReadCase{R"("\ud83d\u0041")", "\"\xEF\xBF\xBD" "A\""},
                      ReadCase{R"("\ud83d\ud83d\ude00")", "\"\xEF\xBF\xBD\xF0\x9F\x98\x80\""},
                      ReadCase{"\"\\ud83d\xF0\x9F\x98\x80\"", "\"\xEF\xBF\xBD\xF0\x9F\x98\x80\""}));

// One invalid input, and the exact error message parse must give for it.
struct FailCase {
    std::string input;
    std::string message;
};

void PrintTo(const FailCase& c, std::ostream* os) { *os << "input '" << c.input << "'"; }

class ReadsInvalid : public ::testing::TestWithParam<FailCase> {};

// gtest evaluates the streamed message only when the assertion fails, that is, when parse wrongly
// succeeded, so v holds a value to write.
TEST_P(ReadsInvalid, FailsWithExactMessage) {
    const auto& c = GetParam();
    auto v = JsonValue::parse(c.input);
    ASSERT_FALSE(v.ok()) << "input: " << c.input << " read as " << v->to_json_string();
    EXPECT_EQ(v.error(), c.message) << "input: " << c.input;
}

// The number text quoted in an error runs over digits, signs, points and exponent letters. So 1-2
// and --1 fail as numbers, while 12abc stops before the letters and fails as trailing text; + and
// a leading point cannot start a value. A word that begins like true, false or null but is
// misspelled fails as that literal, and a correct one followed by letters fails as trailing text.
// After [ or [1, end of input means a value was expected, but after [1 the array is unterminated.
INSTANTIATE_TEST_SUITE_P(
    Json, ReadsInvalid,
    ::testing::Values(
        FailCase{"", "Unexpected end of JSON input"}, FailCase{"  \n", "Unexpected end of JSON input"},
        FailCase{"\xC2\xA0\xE3\x80\x80", "Unexpected end of JSON input"},
        FailCase{"1 2", "Trailing characters after JSON value"},
        FailCase{"{}{}", "Trailing characters after JSON value"},
        FailCase{"12abc", "Trailing characters after JSON value"},
        FailCase{"truex", "Trailing characters after JSON value"},
        FailCase{"[1,]", "Unexpected character in JSON: ']'"},
        FailCase{R"({"a":1,})", "Expected string key in object, found '}'"},
        FailCase{"[1 2]", "Expected ',' or ']' in array, found '2'"},
        FailCase{"[truex]", "Expected ',' or ']' in array, found 'x'"},
        FailCase{"-", "Failed to parse number '-': invalid float literal"},
        FailCase{"1.2.3", "Failed to parse number '1.2.3': invalid float literal"},
        FailCase{"1e", "Failed to parse number '1e': invalid float literal"},
        FailCase{"1e+", "Failed to parse number '1e+': invalid float literal"},
        FailCase{"1-2", "Failed to parse number '1-2': invalid float literal"},
        FailCase{"-e5", "Failed to parse number '-e5': invalid float literal"},
        FailCase{"--1", "Failed to parse number '--1': invalid float literal"},
        FailCase{"[-]", "Failed to parse number '-': invalid float literal"},
        FailCase{"tru", "Invalid boolean literal (expected 'true')"},
        FailCase{"trUe", "Invalid boolean literal (expected 'true')"},
        FailCase{"fals", "Invalid boolean literal (expected 'false')"},
        FailCase{"nul", "Invalid null literal"}, FailCase{"nulL", "Invalid null literal"},
        FailCase{"True", "Unexpected character in JSON: 'T'"},
        FailCase{"+1", "Unexpected character in JSON: '+'"},
        FailCase{".5", "Unexpected character in JSON: '.'"},
        FailCase{"]", "Unexpected character in JSON: ']'"},
        FailCase{"\xC3\xA9", "Unexpected character in JSON: '\xC3\xA9'"},
        FailCase{"\xFF", "Unexpected character in JSON: '\xEF\xBF\xBD'"},
        FailCase{"\"abc", "Unterminated string literal"}, FailCase{"\"ab\\", "Unterminated string escape"},
        FailCase{"\"\\u12", "Incomplete unicode escape"}, FailCase{"\"\\u", "Incomplete unicode escape"},
        FailCase{"\"\\u1g", "Invalid hex in unicode escape"},
        FailCase{"\"\\u12345\"x", "Trailing characters after JSON value"},
        FailCase{"\"\\uZZZZ\"", "Invalid hex in unicode escape"},
        // A high half followed by a broken escape: the escape fails as it would alone.
        FailCase{R"("\ud83d\u12")", "Invalid hex in unicode escape"},
        FailCase{R"("\ud83d\u12)", "Incomplete unicode escape"},
        FailCase{R"("\ud83d\)", "Unterminated string escape"},
        FailCase{"[", "Unexpected end of JSON input"}, FailCase{"[1", "Unterminated array"},
        FailCase{"[1,", "Unexpected end of JSON input"}, FailCase{"{", "Unterminated object"},
        FailCase{"{\"a\":1,", "Unterminated object"}, FailCase{"{\"a\"", "Expected ':' after object key"},
        FailCase{"{\"a\" 1}", "Expected ':' after object key"}, FailCase{"{\"a\":1", "Unterminated object"},
        FailCase{"{\"a\":1 \"b\":2}", "Expected ',' or '}' in object, found '\"'"},
        FailCase{"{1:2}", "Expected string key in object, found '1'"},
        FailCase{"{\"a\":}", "Unexpected character in JSON: '}'"},
        FailCase{"{\"a", "Unterminated string literal"}));

// Every pair survives, so the object has three members and the later "k" still sits at index 2,
// while both get_str and query_str stop at the first match.
TEST(JsonReader, DuplicateKeysKeepEveryPairAndLookupsTakeTheFirst) {
    auto v = JsonValue::parse(R"({"k":"first","x":0,"k":"second"})");
    ASSERT_TRUE(v.ok());
    ASSERT_NE(v->as_object(), nullptr);
    EXPECT_EQ(v->as_object()->size(), 3u);
    EXPECT_EQ(v->get_str("k"), "first");
    EXPECT_EQ(v->query_str("k"), "first");
    EXPECT_EQ((*v->as_object())[2].second, json::str_val("second"));
}

// kind() must number null, boolean, number, string, array and object from 0 to 5 in this order.
TEST(JsonReader, KindsFollowTheTagOrder) {
    const char* docs[] = {"null", "true", "1", "\"s\"", "[]", "{}"};
    for (int tag = 0; tag < 6; ++tag) {
        auto v = JsonValue::parse(docs[tag]);
        ASSERT_TRUE(v.ok());
        EXPECT_EQ(static_cast<int>(v->kind()), tag) << docs[tag];
    }
}

// Builds depth nested empty arrays; depth 2 gives [[]].
std::string nested_arrays(std::size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); }

// Exactly kMaxDepth open containers parse and one more fails with the depth message. The hostile
// text alternates [ and {"k": for 200000 levels and is never closed. It still reports depth rather
// than an unterminated container, so the reader stops as soon as the limit is passed, before
// reaching the end.
TEST(JsonReader, NestingIsBoundedWithAClearError) {
    const std::size_t limit = JsonValue::kMaxDepth;
    EXPECT_TRUE(JsonValue::parse(nested_arrays(limit)).ok());
    const std::string message = "JSON nesting exceeds the maximum depth of " + std::to_string(limit);
    auto too_deep = JsonValue::parse(nested_arrays(limit + 1));
    ASSERT_FALSE(too_deep.ok());
    EXPECT_EQ(too_deep.error(), message);

    // Far deeper hostile input, arrays and objects mixed, stops at the limit
    // rather than exhausting the stack.
    std::string hostile;
    for (int i = 0; i < 200000; ++i) hostile += (i % 2) ? "{\"k\":" : "[";
    auto hostile_result = JsonValue::parse(hostile);
    ASSERT_FALSE(hostile_result.ok());
    EXPECT_EQ(hostile_result.error(), message);
}

TEST(JsonReader, DepthCountsOnlyOpenContainers) {
    // Many siblings at a shallow depth are not nesting.
    std::string wide = "[";
    // Each [[]] element opens two levels and closes them again, so nesting peaks at three however
    // many siblings follow. 2 * kMaxDepth siblings would break the limit only if closed containers
    // were still counted.
    for (std::size_t i = 0; i < 2 * JsonValue::kMaxDepth; ++i) wide += "[[]],";
    wide += "[]]";
    EXPECT_TRUE(JsonValue::parse(wide).ok());
}

}  // namespace
}  // namespace orlith
