/*
 * Checks how a requirement text becomes predicates, which versions a parsed requirement accepts,
 * and how resolve_best_version chooses among candidates. Each test parses with VersionReq::parse
 * and then either inspects the predicates or calls matches on versions built by v. Matching
 * results therefore also rest on the Version parsing and ordering checked in the version tests.
 */
#include "semver/requirement.h"

#include <gtest/gtest.h>

#include <vector>

using namespace orlith;
using semver::Version;
using semver::VersionOp;
using semver::VersionReq;

namespace {

// Calls value() on the parse result without checking it, so only version texts that parse belong
// here.
Version v(std::string_view text) { return Version::parse(text).value(); }

TEST(VersionReq, Matching) {
    struct Case {
        const char* req;
        const char* version;
        bool matches;
    };
    // Each row is a requirement, a version and the expected result. With major zero the minor is
    // the boundary: "^0.2.3" accepts 0.2.5 but rejects 0.3.0, and it rejects 0.2.3-beta because a
    // prerelease orders below its release. A bare "1.2" acts like "^1.2". "=1.0.0+a" rejects
    // 1.0.0+b, so "=" compares build metadata, and "=1.0.0-" rejects 1.0.0. Blank, "*" and
    // comma-only texts accept anything, even 0.0.0-x.
    const Case cases[] = {
        {"^1.2", "1.9.9", true},        {"^1.2", "2.0.0", false},      {"^1.2", "1.1.9", false},
        {"^0.2.3", "0.2.5", true},      {"^0.2.3", "0.3.0", false},    {"^0.2.3", "0.2.3-beta", false},
        {"^0.0.3", "0.0.3", true},      {"^0.0.3", "0.0.4", false},    {"1.2", "1.9.9", true},
        {"1.2", "2.0.0", false},        {"~1.2.3", "1.2.9", true},     {"~1.2.3", "1.3.0", false},
        {"~1.2.3", "1.2.2", false},     {">=1.0, <2.0", "1.5.0", true}, {">=1.0, <2.0", "2.0.0", false},
        {">1.0", "1.0.0", false},       {">1.0", "1.0.1", true},       {"<=1.0", "1.0.0", true},
        {"<1.0", "1.0.0-rc", true},     {"=1.0.0+a", "1.0.0+b", false}, {"=1.0.0+a", "1.0.0+a", true},
        {"=1.0.0", "1.0.0+a", false},   {"=1.0.0", "1.0.0", true},     {"*", "0.0.0-x", true},
        {"", "99.0.0", true},           {" * ", "1.0.0", true},        {",", "1.0.0", true},
        {">= 1.0 ,, *", "1.0.0", true}, {"=1.0.0-", "1.0.0", false},
    };
    for (const Case& c : cases) {
        const auto req = VersionReq::parse(c.req);
        // A failed parse stops the test and names the offending requirement.
        ASSERT_TRUE(req.ok()) << c.req;
        EXPECT_EQ(req->matches(v(c.version)), c.matches) << c.req << " vs " << c.version;
    }
}

TEST(VersionReq, ParsesOperatorsAndAny) {
    const auto req = VersionReq::parse(">=1.0, <2.0");
    ASSERT_TRUE(req.ok());
    // Comma-separated parts become predicates in text order.
    ASSERT_EQ(req->predicates.size(), 2u);
    EXPECT_EQ(req->predicates[0].op, VersionOp::GreaterEq);
    EXPECT_EQ(req->predicates[1].op, VersionOp::Less);

    // Every empty or wildcard-only spelling yields exactly one Any predicate, whose version shows
    // as 0.0.0.
    for (const char* any : {"", "*", "  *  ", ",", " , , "}) {
        const auto parsed = VersionReq::parse(any);
        ASSERT_TRUE(parsed.ok()) << any;
        ASSERT_EQ(parsed->predicates.size(), 1u) << any;
        EXPECT_EQ(parsed->predicates[0].op, VersionOp::Any);
        EXPECT_EQ(parsed->predicates[0].version.to_string(), "0.0.0");
    }
    // A part with no operator gets Caret.
    const auto bare = VersionReq::parse("1.2");
    EXPECT_EQ(bare->predicates[0].op, VersionOp::Caret);
}

TEST(VersionReq, ErrorsComeFromTheVersionParser) {
    // Parsing stops at the first bad part and passes on the version parser's message unchanged.
    // Here "^1.x" fails on its minor before ">=2" is read.
    const auto bad = VersionReq::parse("^1.x, >=2");
    ASSERT_FALSE(bad.ok());
    EXPECT_EQ(bad.error(), "Invalid minor version 'x'");
    // An operator with no version after it reports an empty version string.
    const auto empty = VersionReq::parse(">=");
    ASSERT_FALSE(empty.ok());
    EXPECT_EQ(empty.error(), "Empty version string");
}

// The greatest matching candidate wins. 2.0.0+a and 2.0.0+b compare equal, and the later one in
// the list is returned.
TEST(ResolveBestVersion, PicksTheGreatestMatchLaterWinsTies) {
    const std::vector<Version> list = {v("1.0.0"), v("2.0.0+a"), v("2.0.0+b"), v("1.5.0")};
    const auto best = semver::resolve_best_version(VersionReq::any(), list);
    ASSERT_TRUE(best.has_value());
    EXPECT_EQ(best->to_string(), "2.0.0+b");

    // "<2" excludes both 2.0.0 builds, which leaves 1.5.0 as the greatest match; no match at all,
    // or an empty list, gives no value.
    const auto capped = semver::resolve_best_version(VersionReq::parse("<2").value(), list);
    EXPECT_EQ(capped->to_string(), "1.5.0");
    EXPECT_FALSE(semver::resolve_best_version(VersionReq::parse("^3").value(), list).has_value());
    EXPECT_FALSE(semver::resolve_best_version(VersionReq::any(), {}).has_value());
}

}  // namespace
