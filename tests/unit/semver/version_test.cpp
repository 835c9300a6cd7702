/*
 * Checks Version::parse on accepted and rejected texts, the normalised form that to_string gives
 * back, and how versions order. Valid texts go through v. It turns a parse failure into a test
 * failure and returns a default Version, so later rows still run. Error rows call parse directly
 * and compare exact messages.
 */
#include "semver/version.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using namespace orlith;
using semver::Version;

namespace {

Version v(std::string_view text) {
    auto parsed = Version::parse(text);
    // error() is read only when the parse failed.
    EXPECT_TRUE(parsed.ok()) << text << ": " << (parsed.ok() ? "" : parsed.error());
    return parsed.ok() ? parsed.value() : Version{};
}

TEST(Version, ParsesAndShows) {
    struct Case {
        const char* input;
        const char* shown;
    };
    // Each row is an input and the expected to_string. Leading v and V characters are dropped
    // ("vV1"). A missing minor and patch become 0, and leading zeros and surrounding whitespace
    // vanish. Whitespace around the prerelease and build is trimmed, and an empty prerelease or
    // build after "-" or "+" is kept. A component may be as large as the 64-bit unsigned maximum.
    const Case cases[] = {
        {"V1", "1.0.0"},
        {"vV1", "1.0.0"},
        {"vv2.3", "2.3.0"},
        {"  1.2.3\t", "1.2.3"},
        {"01.002.3", "1.2.3"},
        {"1.0.0-rc.1+build.5", "1.0.0-rc.1+build.5"},
        {"1.0.0+build-5", "1.0.0+build-5"},
        {"1.0.0-", "1.0.0-"},
        {"1.0.0+", "1.0.0+"},
        {"1.0.0- beta +  meta ", "1.0.0-beta+meta"},
        {"18446744073709551615.0.1", "18446744073709551615.0.1"},
    };
    for (const Case& c : cases) EXPECT_EQ(v(c.input).to_string(), c.shown) << c.input;

    // pre and build hold their text without the separator. With no "-", pre has no value, while
    // "1.0.0-" stores an empty string.
    const Version full = v("1.0.0-rc.1+build.5");
    EXPECT_EQ(full.pre, "rc.1");
    EXPECT_EQ(full.build, "build.5");
    const Version build_only = v("1.0.0+build-5");
    EXPECT_FALSE(build_only.pre.has_value());
    EXPECT_EQ(build_only.build, "build-5");
    EXPECT_EQ(v("1.0.0-").pre, "");
}

TEST(Version, Errors) {
    struct Case {
        const char* input;
        const char* message;
    };
    // Each row gives the exact message. A lone prefix or a blank text is empty. Four components
    // fail as a format error that quotes the untrimmed input. Otherwise the first bad component is
    // named. A leading sign splits off as build or prerelease, leaving an empty component ("+1.2"
    // fails on an empty major). Inner spaces are not trimmed, and a value one above the 64-bit
    // maximum is rejected.
    const Case cases[] = {
        {"v", "Empty version string"},
        {"V", "Empty version string"},
        {"   ", "Empty version string"},
        {"1.2.3.4", "Invalid semantic version format: '1.2.3.4'"},
        {" 1.2.3.4 ", "Invalid semantic version format: ' 1.2.3.4 '"},
        {"1..3", "Invalid minor version ''"},
        {"1.2.3 -beta", "Invalid patch version '3 '"},
        {"x.1", "Invalid major version 'x'"},
        {"+1.2", "Invalid major version ''"},
        {"1.+2", "Invalid minor version ''"},
        {"1. 2", "Invalid minor version ' 2'"},
        {"1.2.-3", "Invalid patch version ''"},
        {"18446744073709551616", "Invalid major version '18446744073709551616'"},
        {"1.2.", "Invalid patch version ''"},
    };
    for (const Case& c : cases) {
        const auto parsed = Version::parse(c.input);
        ASSERT_FALSE(parsed.ok()) << c.input;
        EXPECT_EQ(parsed.error(), c.message) << c.input;
    }
}

// A prerelease orders below its release. rc.10 sorts below rc.9, so the prerelease is compared as
// text. An empty prerelease is below both the release and any nonempty prerelease.
TEST(Version, Ordering) {
    EXPECT_LT(v("1.0.0-alpha"), v("1.0.0-beta"));
    EXPECT_LT(v("1.0.0-beta"), v("1.0.0"));
    EXPECT_LT(v("1.0.0-rc.10"), v("1.0.0-rc.9"));
    EXPECT_LT(v("1.0.0-"), v("1.0.0"));
    EXPECT_LT(v("1.0.0-"), v("1.0.0-a"));
    EXPECT_LT(v("1.9.9"), v("1.10.0"));
    EXPECT_LT(v("0.0.9"), v("0.1.0"));
    // == ignores build metadata. same_as compares it, and it tells no build apart from an empty
    // one.
    EXPECT_EQ(v("1.0.0+a"), v("1.0.0+b"));
    EXPECT_FALSE(v("1.0.0+a").same_as(v("1.0.0+b")));
    EXPECT_FALSE(v("1.0.0").same_as(v("1.0.0+")));

    std::vector<Version> list = {v("2.0.0"), v("1.0.0-rc.1"), v("1.0.0"), v("0.9.9")};
    // std::sort uses operator<, so the prerelease rules above decide that 1.0.0-rc.1 lands before
    // 1.0.0.
    std::sort(list.begin(), list.end());
    std::vector<std::string> shown;
    for (const Version& x : list) shown.push_back(x.to_string());
    EXPECT_EQ(shown, (std::vector<std::string>{"0.9.9", "1.0.0-rc.1", "1.0.0", "2.0.0"}));
}

}  // namespace
