/*
 * Checks path queries on a parsed JsonValue, where dots separate key steps and brackets hold
 * decimal index steps. It also checks the typed query_* and get_* helpers, number_to_i64 and the
 * builders. Most tests parse kDoc afresh through doc() and compare the addressed value's compact
 * text, so each expectation also pins the writer's compact form.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>

#include "json/json_value.h"

namespace orlith {
namespace {

// kDoc repeats "a", so the query for "a" must pick the first pair, and "k.d" is a key that no
// dotted path can reach. The "n" member holds one value of each scalar kind, with 1e300 and -1e300
// far past the int64 range.
const char* const kDoc = R"({
  "a": {"b": [10, {"c": "x"}, [1, 2]]},
  "items": [[5, 6]],
  "k.d": 1,
  "a": "second a",
  "n": {"big": 1e300, "neg": -2.7, "small": -1e300, "half": 0.5, "flag": true, "nil": null, "s": "txt"}
})";

// EXPECT is used rather than ASSERT because gtest's ASSERT macros can only be used in functions
// that return void.
JsonValue doc() {
    auto v = JsonValue::parse(kDoc);
    EXPECT_TRUE(v.ok());
    return std::move(v).value();
}

struct QueryCase {
    std::string path;
    std::optional<std::string> found;  // compact text of the addressed value; none when nothing is
};

// gtest finds this PrintTo by argument-dependent lookup, so a failing case is named by its path
// instead of a byte dump of the struct.
void PrintTo(const QueryCase& c, std::ostream* os) { *os << "path '" << c.path << "'"; }

class QueriesPaths : public ::testing::TestWithParam<QueryCase> {};

// Each case queries its own fresh document; a nullopt expectation demands a null pointer, and a
// wrong hit is shown as text in the message.
TEST_P(QueriesPaths, AddressesTheExpectedValue) {
    const JsonValue v = doc();
    const JsonValue* hit = v.query(GetParam().path);
    if (!GetParam().found) {
        EXPECT_EQ(hit, nullptr) << "path '" << GetParam().path << "' found "
                                << (hit ? hit->to_json_string() : "");
        return;
    }
    ASSERT_NE(hit, nullptr) << "path '" << GetParam().path << "'";
    EXPECT_EQ(hit->to_json_string(), *GetParam().found) << "path '" << GetParam().path << "'";
}

// Blanks, Unicode ones included, are trimmed and empty steps from extra dots are skipped; an index
// may carry a leading + or zeros, so [002] is index 2. Nothing is found for an index with a minus,
// blanks or no digits, an unclosed bracket, a key step on an Array, an index step on an Object, a
// key in another letter case, or either huge index.
INSTANTIATE_TEST_SUITE_P(
    Json, QueriesPaths,
    ::testing::Values(
        QueryCase{"a.b[0]", "10"}, QueryCase{"a.b[+1].c", R"("x")"}, QueryCase{"a.b[2][1]", "2"},
        QueryCase{"a..b[0]", "10"}, QueryCase{".a.b[0].", "10"}, QueryCase{" \t a.b[0] \n", "10"},
        QueryCase{"\xC2\xA0"
                  "a.b[0]"
                  "\xE3\x80\x80",
                  "10"},                 // Unicode blanks are trimmed too
        QueryCase{"items[0]x[1]", "6"},  // text between groups is ignored
        QueryCase{"items[0][1]junk", "6"}, QueryCase{"a.b[002][0]", "1"},
        QueryCase{"a", R"({"b":[10,{"c":"x"},[1,2]]})"},  // the first of the duplicated keys
        QueryCase{"a.b[-1]", std::nullopt}, QueryCase{"a.b[3]", std::nullopt},
        QueryCase{"a.b[]", std::nullopt}, QueryCase{"a.b[+]", std::nullopt},
        QueryCase{"a.b[ 1]", std::nullopt}, QueryCase{"a.b[1 ]", std::nullopt},
        QueryCase{"a.b]0[", std::nullopt}, QueryCase{"a.b[0", std::nullopt},
        QueryCase{"a.b[0][", std::nullopt}, QueryCase{"a.b.c", std::nullopt},  // a key step on an Array
        QueryCase{"a.b[0].x", std::nullopt}, QueryCase{"k.d", std::nullopt},
        QueryCase{"missing", std::nullopt}, QueryCase{"a[0]", std::nullopt},  // an index step on an Object
        QueryCase{"a.b[18446744073709551615]", std::nullopt},
        QueryCase{"a.b[18446744073709551616]", std::nullopt}, QueryCase{"A.b[0]", std::nullopt}));

// With no step left after trimming blanks and skipping empty dot steps, query returns the
// receiver's own address, not a copy.
TEST(JsonQuery, EmptyOrBlankPathAddressesTheValueItself) {
    const JsonValue v = doc();
    EXPECT_EQ(v.query(""), &v);
    EXPECT_EQ(v.query("   "), &v);
    EXPECT_EQ(v.query("\xE3\x80\x80"), &v);
    EXPECT_EQ(v.query("..."), &v);
}

// An index step may open the path, so a root Array is addressed directly, and query_i64 follows
// the same path rules.
TEST(JsonQuery, IndexesApplyToATopLevelArray) {
    auto v = JsonValue::parse("[[1,2],[3,[4]]]");
    ASSERT_TRUE(v.ok());
    ASSERT_NE(v->query("[1][1][0]"), nullptr);
    EXPECT_EQ(v->query("[1][1][0]")->to_json_string(), "4");
    EXPECT_EQ(v->query_i64("[0][1]"), 2);
}

// Typed queries answer only for their own kind: query_i64 truncates toward zero and saturates
// (1e300 gives the maximum, -2.7 gives -2) but refuses a Boolean, and query_bool refuses null.
TEST(JsonQuery, TypedQueriesConvertOnlyTheirOwnKind) {
    const JsonValue v = doc();
    constexpr auto kMax = std::numeric_limits<std::int64_t>::max();
    constexpr auto kMin = std::numeric_limits<std::int64_t>::min();
    EXPECT_EQ(v.query_i64("n.big"), kMax);
    EXPECT_EQ(v.query_i64("n.small"), kMin);
    EXPECT_EQ(v.query_i64("n.neg"), -2);
    EXPECT_EQ(v.query_i64("n.half"), 0);
    EXPECT_EQ(v.query_i64("n.flag"), std::nullopt);
    EXPECT_EQ(v.query_f64("n.half"), 0.5);
    EXPECT_EQ(v.query_f64("n.s"), std::nullopt);
    EXPECT_EQ(v.query_bool("n.flag"), true);
    EXPECT_EQ(v.query_bool("n.nil"), std::nullopt);
    EXPECT_EQ(v.query_bool("n.missing"), std::nullopt);
}

// A String comes back as its bare text and every other kind as compact JSON; only a missing path
// gives nullopt.
TEST(JsonQuery, QueryStrGivesTextOrCompactJson) {
    const JsonValue v = doc();
    EXPECT_EQ(v.query_str("n.s"), "txt");
    EXPECT_EQ(v.query_str("a.b[2]"), "[1,2]");
    EXPECT_EQ(v.query_str("a.b[0]"), "10");
    EXPECT_EQ(v.query_str("n.nil"), "null");
    EXPECT_EQ(v.query_str("n.flag"), "true");
    EXPECT_EQ(v.query_str("a.b[1]"), R"({"c":"x"})");
    EXPECT_EQ(v.query_str("nothing"), std::nullopt);
}

// NaN gives 0, values at or past plus or minus 2^63 clamp to the int64 limits (infinity included),
// and the rest truncate toward zero. 9223372036854774784 is the largest double below 2^63, so it
// converts exactly.
TEST(JsonQuery, NumberToIntegerSaturatesAndTruncates) {
    constexpr auto kMax = std::numeric_limits<std::int64_t>::max();
    constexpr auto kMin = std::numeric_limits<std::int64_t>::min();
    EXPECT_EQ(json::number_to_i64(std::numeric_limits<double>::quiet_NaN()), 0);
    EXPECT_EQ(json::number_to_i64(9223372036854775808.0), kMax);
    EXPECT_EQ(json::number_to_i64(std::numeric_limits<double>::infinity()), kMax);
    EXPECT_EQ(json::number_to_i64(-9223372036854775808.0), kMin);
    EXPECT_EQ(json::number_to_i64(-1e19), kMin);
    EXPECT_EQ(json::number_to_i64(9223372036854774784.0), 9223372036854774784);
    EXPECT_EQ(json::number_to_i64(-2.7), -2);
    EXPECT_EQ(json::number_to_i64(2.7), 2);
}

// Only the first "id" pair is seen, so get_str refuses that Number even though a later "id" is a
// string. get_i64 converts as number_to_i64 does, turning 3.9 into 3. On a non-Object each lookup
// finds nothing.
TEST(JsonLookup, GetFamilyLooksOnlyAtTheFirstPairWithTheKey) {
    auto v = JsonValue::parse(R"({"id":1,"id":"later","name":"x","count":3.9,"neg":-1e30})");
    ASSERT_TRUE(v.ok());
    ASSERT_NE(v->get("id"), nullptr);
    EXPECT_EQ(*v->get("id"), json::num_val(1));
    EXPECT_EQ(v->get_str("id"), std::nullopt);  // the first "id" is a Number
    EXPECT_EQ(v->get_str("name"), "x");
    EXPECT_EQ(v->get_i64("count"), 3);
    EXPECT_EQ(v->get_i64("neg"), std::numeric_limits<std::int64_t>::min());
    EXPECT_EQ(v->get_i64("name"), std::nullopt);
    EXPECT_EQ(v->get("missing"), nullptr);

    const JsonValue not_object = JsonValue::array({json::str_val("id")});
    EXPECT_EQ(not_object.get("id"), nullptr);
    EXPECT_EQ(not_object.get_str("id"), std::nullopt);
    EXPECT_EQ(not_object.get_i64("id"), std::nullopt);
}

// Equal data() pointers show that get_str views the stored string rather than copying it.
TEST(JsonLookup, GetStrViewsTheValuesOwnText) {
    const JsonValue v = json::obj({{"k", json::str_val("text")}});
    auto s = v.get_str("k");
    ASSERT_TRUE(s.has_value());
    EXPECT_EQ(s->data(), v.get("k")->as_string()->data());
}

// The builders copy key and text, so later changes to those strings don't reach v. Copying a
// JsonValue is deep, so replacing v's first member leaves copy unchanged.
TEST(JsonBuilders, KeepOrderAndCopyTheirInput) {
    std::string key = "k";
    std::string text = "v";
    JsonValue v =
        json::obj({{key, json::str_val(text)}, {"n", json::num_val(1.5)}, {key, JsonValue::null()}});
    key = "changed";
    text = "changed";
    EXPECT_EQ(v.to_json_string(), R"({"k":"v","n":1.5,"k":null})");
    const JsonValue copy = v;
    v.as_object()->front().second = json::num_val(0);
    EXPECT_EQ(copy.to_json_string(), R"({"k":"v","n":1.5,"k":null})");
}

}  // namespace
}  // namespace orlith
