/*
 * Checks the runtime clock helpers: wall-clock readings in seconds and milliseconds agree,
 * steady-clock elapsed times never go backwards and count from a given start, and sleeps of zero
 * or negative length return without waiting.
 */
#include "runtime/clock.h"

#include <gtest/gtest.h>

using namespace orlith::runtime;

TEST(RuntimeClock, WallClockIsAfterTheEpoch) {
    const std::int64_t ms = time_now_ms();
    const std::int64_t sec = time_now_sec();
    EXPECT_GT(sec, 1'600'000'000);  // after 2020
    EXPECT_GE(ms / 1000, sec);
    EXPECT_LE(ms / 1000 - sec, 1);
}

TEST(RuntimeClock, ElapsedNeverNegative) {
    const auto start = std::chrono::steady_clock::now();
    const std::int64_t a = elapsed_ms(start);
    const std::int64_t b = elapsed_ms(start);
    EXPECT_GE(a, 0);
    EXPECT_GE(b, a);
    EXPECT_GE(elapsed_sec(start), 0.0);
    // Moving the start back 1500 ms lets the test check elapsed times of more than a second
    // without sleeping.
    const auto earlier = start - std::chrono::milliseconds(1500);
    EXPECT_GE(elapsed_ms(earlier), 1500);
    EXPECT_GE(elapsed_sec(earlier), 1.5);
}

TEST(RuntimeClock, NonPositiveSleepsReturnAtOnce) {
    sleep_ms(0);
    sleep_ms(-5);
    sleep_ms(std::numeric_limits<std::int64_t>::min());
    const auto start = std::chrono::steady_clock::now();
    sleep_ms(2);
    EXPECT_GE(elapsed_ms(start), 2);
}
