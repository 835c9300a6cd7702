/*
 * Keeps one generator state for the whole process and turns each step of it into random Ints and
 * Floats. next_random_u64 scrambles RAND_STATE with shifts and xors inside a compare-and-exchange
 * loop, seeding from the clock when the state is 0, and multiplies the new state for output.
 * math_rand_int folds that output into a span.
 */
#include "runtime/random.h"

#include <chrono>

namespace orlith::runtime {

std::atomic<std::uint64_t> RAND_STATE{0};

namespace {

constexpr std::uint64_t kPreEpochSeed = 88172645463325252ULL;
constexpr std::uint64_t kMultiplier = 0x2545F4914F6CDD1DULL;

std::uint64_t clock_seed() {
    const auto since_epoch = std::chrono::system_clock::now().time_since_epoch();
    const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(since_epoch).count();
    if (ns < 0) return kPreEpochSeed;
    return static_cast<std::uint64_t>(ns);
}

std::uint64_t scramble(std::uint64_t x) {
    x ^= x >> 12;
    x ^= x << 25;
    x ^= x >> 27;
    return x;
}

}  // namespace

std::uint64_t next_random_u64() {
    std::uint64_t current = RAND_STATE.load(std::memory_order_relaxed);
    std::uint64_t next;
    // A failed exchange reloads current with the state another thread stored, so the step is
    // recomputed from that value.
    do {
        next = scramble(current != 0 ? current : clock_seed());
    } while (!RAND_STATE.compare_exchange_weak(current, next, std::memory_order_relaxed));
    return next * kMultiplier;
}

std::int64_t math_rand_int(std::int64_t min, std::int64_t max) {
    if (max <= min) return min;
    const std::uint64_t r = next_random_u64();
    // Computed in unsigned words so it cannot overflow: min -5 and max 5 give a span of 11.
    const std::uint64_t span = static_cast<std::uint64_t>(max) - static_cast<std::uint64_t>(min) + 1;
    const std::uint64_t offset = span == 0 ? r : r % span;
    return static_cast<std::int64_t>(static_cast<std::uint64_t>(min) + offset);
}

double math_rand_float() {
    constexpr double kTwoToMinus53 = 1.0 / 9007199254740992.0;
    return static_cast<double>(next_random_u64() >> 11) * kTwoToMinus53;
}

}  // namespace orlith::runtime
