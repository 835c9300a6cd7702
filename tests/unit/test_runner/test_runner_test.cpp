/*
 * Exercises the test runner: how durations are written, which function names count as tests, which
 * fields the builder steps leave alone, and one full run over a temporary tree whose file and
 * folder names carry control characters. That run has its stdout and stderr captured and searched.
 */
#include "test_runner/test_runner.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

using namespace orlith;
using std::chrono::nanoseconds;

namespace {

// Each case is nanoseconds paired with the expected text. The unit is picked from the raw value by
// powers of 1000 and the scaled value is printed with two decimals: 2'345'000'000 ns is 2.345 s,
// printed "2.35s". 999'999 stays in the unit below ms even though it rounds to 1000.00. Negative
// durations print as zero.
TEST(TestRunner, DurationsInTheLargestUnitWithTwoDecimals) {
    const std::pair<std::int64_t, const char*> cases[] = {
        {0, "0.00ns"},
        {7, "7.00ns"},
        {999, "999.00ns"},
        {1'000, "1.00\xC2\xB5s"},
        {12'000, "12.00\xC2\xB5s"},
        {1'234, "1.23\xC2\xB5s"},
        {1'235, "1.24\xC2\xB5s"},
        // The unit is chosen before rounding.
        {999'999, "1000.00\xC2\xB5s"},
        {1'000'000, "1.00ms"},
        {1'500'000, "1.50ms"},
        {999'999'999, "1000.00ms"},
        {1'000'000'000, "1.00s"},
        {2'345'000'000, "2.35s"},
        {125'000'000'000, "125.00s"},
        {-5, "0.00ns"},
    };
    for (const auto& [ns, text] : cases) {
        EXPECT_EQ(test_runner::format_duration(nanoseconds(ns)), text) << ns;
    }
}

// A name counts when it starts with "test_" or ends with "_test", and the affix alone is enough.
// "test", "tests" and "my_tests" lack that underscore form, and "Test_add" shows the match is
// case-sensitive.
TEST(TestRunner, TestNames) {
    for (const char* name : {"test_", "_test", "test_add", "check_test", "x_test", "test_a_test"}) {
        EXPECT_TRUE(test_runner::is_test_name(name)) << name;
    }
    for (const char* name : {"test", "tests", "testing", "my_tests", "Test_add", "main", ""}) {
        EXPECT_FALSE(test_runner::is_test_name(name)) << name;
    }
}

TEST(TestRunner, BuilderSteps) {
    TestRunner runner = TestRunner{}.with_target("tests/a.ol").with_filter("parse");
    EXPECT_EQ(runner.target, std::filesystem::path("tests/a.ol"));
    EXPECT_EQ(runner.filter, std::string("parse"));
    // Neither builder step touches these two fields, so they show the defaults.
    EXPECT_TRUE(runner.use_vm);
    EXPECT_FALSE(runner.nocapture);
}

// The runner's own lines show file and folder names with their control
// characters escaped, and count one test in the singular.
TEST(TestRunner, OwnLinesEscapeNamesAndCountInTheSingular) {
    namespace fs = std::filesystem;
    // The random suffix keeps separate runs from sharing one tree.
    const fs::path root = fs::temp_directory_path() / ("orlith-runner-names-" + std::to_string(std::random_device{}()));
    const fs::path folder = root / "d\x1b[2J\n";
    fs::create_directories(folder);
    // "fn test_x(:" does not parse, so this file gives the load error on stderr and makes run()
    // report failure.
    std::ofstream(folder / "bad\x07_test.ol") << "fn test_x(:\n";
    std::ofstream(folder / "one_test.ol") << "fn test_one():\n    assert_eq(1, 1)\n";
    std::ofstream(folder / "two_test.ol") << "fn test_a():\n    assert_eq(1, 1)\n\nfn test_b():\n    assert_eq(2, 2)\n";

    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    const bool failed = TestRunner{}.with_target(root.string()).run();
    const std::string out = testing::internal::GetCapturedStdout();
    const std::string err = testing::internal::GetCapturedStderr();
    // The tree is removed before any assertion, so a failing check cannot leave it behind.
    fs::remove_all(root);

    EXPECT_TRUE(failed);
    const std::string shown = root.string() + "/d\\u001b[2J\\u000a/";
    EXPECT_NE(err.find("Error loading test file '" + shown + "bad\\u0007_test.ol': "), std::string::npos) << err;
    EXPECT_NE(out.find("\nrunning 1 test from " + shown + "one_test.ol [vm]\n"), std::string::npos) << out;
    EXPECT_NE(out.find("\nrunning 2 tests from " + shown + "two_test.ol [vm]\n"), std::string::npos) << out;
    EXPECT_EQ(out.find('\x1b'), std::string::npos);
    EXPECT_EQ(err.find('\x1b'), std::string::npos);
    EXPECT_EQ(err.find('\x07'), std::string::npos);
}

}  // namespace
