/*
 * Tests the shared random generator, whose state is the atomic RAND_STATE. Storing a state makes
 * the next draws reproducible, so fixed outputs can be checked from state 1. The tests also cover
 * empty spans, a zero state, bounds near the Int limits and draws from several threads. Every
 * helper steps the same state, so each test stores its own starting state first.
 */
#include "runtime/random.h"

#include <gtest/gtest.h>

#include <limits>
#include <set>
#include <thread>
#include <vector>

using namespace orlith::runtime;

TEST(RuntimeRandom, TestVectorFromStateOne) {
    RAND_STATE.store(1);
    EXPECT_EQ(next_random_u64(), 5180492295206395165ULL);
    EXPECT_EQ(RAND_STATE.load(), 33554433ULL);

    RAND_STATE.store(1);
    EXPECT_EQ(math_rand_float(), 0.28083505005035947);

    RAND_STATE.store(1);
    EXPECT_EQ(math_rand_int(0, 9), 5);
}

TEST(RuntimeRandom, EmptySpanReturnsMinWithoutStepping) {
    RAND_STATE.store(1);
    // When max is not above min, the call returns min and leaves the state untouched, as the
    // unchanged value 1 shows.
    EXPECT_EQ(math_rand_int(5, 5), 5);
    EXPECT_EQ(math_rand_int(9, 1), 9);
    EXPECT_EQ(RAND_STATE.load(), 1u);
}

TEST(RuntimeRandom, ZeroStateIsSeeded) {
    RAND_STATE.store(0);
    // A state of zero does not stay zero after one step.
    next_random_u64();
    EXPECT_NE(RAND_STATE.load(), 0u);
}

TEST(RuntimeRandom, ValuesStayInBounds) {
    RAND_STATE.store(12345);
    for (int i = 0; i < 2000; ++i) {
        const auto v = math_rand_int(1, 6);
        ASSERT_GE(v, 1);
        ASSERT_LE(v, 6);
        const auto w = math_rand_int(7, 100);
        ASSERT_GE(w, 7);
        ASSERT_LE(w, 100);
        const double f = math_rand_float();
        ASSERT_GE(f, 0.0);
        ASSERT_LT(f, 1.0);
    }
    // Near the Int limits the unsigned span still keeps values inside.
    constexpr auto kMax = std::numeric_limits<std::int64_t>::max();
    constexpr auto kMin = std::numeric_limits<std::int64_t>::min();
    for (int i = 0; i < 200; ++i) {
        ASSERT_GE(math_rand_int(kMax - 3, kMax), kMax - 3);
        ASSERT_LE(math_rand_int(kMin, kMin + 3), kMin + 3);
        // The span from -1 to kMax is wider than the Int range, so it only fits when counted
        // unsigned.
        const auto v = math_rand_int(-1, kMax);
        ASSERT_GE(v, -1);
    }
}

TEST(RuntimeRandom, FullIntRangeDoesNotDivideByZero) {
    constexpr auto kMax = std::numeric_limits<std::int64_t>::max();
    constexpr auto kMin = std::numeric_limits<std::int64_t>::min();
    RAND_STATE.store(1);
    // Every Int is possible: the output is min plus the raw 64-bit draw.
    EXPECT_EQ(math_rand_int(kMin, kMax), static_cast<std::int64_t>(5180492295206395165ULL + 0x8000000000000000ULL));
}

TEST(RuntimeRandom, ConcurrentStepsNeverRepeatTheState) {
    RAND_STATE.store(99);
    constexpr int kThreads = 4, kDraws = 5000;
    std::vector<std::vector<std::uint64_t>> drawn(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        // Each thread appends only to its own vector, so the results need no lock.
        threads.emplace_back([&, t] {
            for (int i = 0; i < kDraws; ++i) drawn[t].push_back(next_random_u64());
        });
    }
    for (auto& th : threads) th.join();
    std::set<std::uint64_t> all;
    for (const auto& d : drawn) all.insert(d.begin(), d.end());
    // Each compare-and-exchange hands out one step of the sequence: no two
    // threads get the same output.
    EXPECT_EQ(all.size(), static_cast<std::size_t>(kThreads * kDraws));
}
