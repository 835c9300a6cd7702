/*
 * Tests Result, which holds either a value or an error string. A value is built by returning it
 * plainly, an error through err(), and success of Result<void> through orlith::Ok{}; ok(), bool
 * conversion, *, value() and error() read it back.
 */
#include "common/result.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using orlith::err;
using orlith::Result;

namespace {

Result<int> parse_digit(char c) {
    if (c < '0' || c > '9') return err(std::string("not a digit: ") + c);
    return c - '0';
}

Result<void> check_positive(int n) {
    if (n <= 0) return err("not positive");
    return orlith::Ok{};
}

}  // namespace

TEST(Result, CarriesAValueOrAnError) {
    auto good = parse_digit('7');
    ASSERT_TRUE(good.ok());
    EXPECT_EQ(*good, 7);
    auto bad = parse_digit('x');
    ASSERT_FALSE(bad);
    EXPECT_EQ(bad.error(), "not a digit: x");

    EXPECT_TRUE(check_positive(1).ok());
    EXPECT_EQ(check_positive(0).error(), "not positive");
}

// With both sides of one type, only err() marks the error side; a bare string converts to the
// value.
TEST(Result, SameValueAndErrorTypesStayApart) {
    Result<std::string> value = std::string("value");
    Result<std::string> error = err(std::string("error"));
    EXPECT_TRUE(value.ok());
    EXPECT_FALSE(error.ok());
    EXPECT_EQ(error.error(), "error");
}

// value() on an rvalue hands over the content, so a move-only unique_ptr can be taken out.
TEST(Result, MovesOutMoveOnlyValues) {
    Result<std::unique_ptr<int>> r = std::make_unique<int>(5);
    std::unique_ptr<int> p = std::move(r).value();
    EXPECT_EQ(*p, 5);
}
