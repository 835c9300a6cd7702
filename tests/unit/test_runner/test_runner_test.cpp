#include "test_runner/test_runner.h"

#include <gtest/gtest.h>

using namespace orlith;
using std::chrono::nanoseconds;

namespace {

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
    EXPECT_TRUE(runner.use_vm);
    EXPECT_FALSE(runner.nocapture);
}

}  // namespace
