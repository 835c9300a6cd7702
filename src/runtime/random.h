// The process-wide random-number generator that every interpreter and
// virtual machine of the process draws from (xorshift64*).
#pragma once

#include <atomic>
#include <cstdint>

namespace orlith::runtime {

// The generator's state; 0 means not yet seeded. The first step that finds
// it 0 seeds it from the wall clock in nanoseconds since the Unix epoch
// (88172645463325252 when the clock reads earlier than the epoch).
extern std::atomic<std::uint64_t> RAND_STATE;

// Advances the state one step and returns the scrambled output. Safe to
// call from any thread: each step is one compare-and-exchange.
std::uint64_t next_random_u64();

// "math_rand_int" (the adapter's defaults are min 0, max 100): a value from
// min to max inclusive, or min without touching the state when max <= min.
// For the full Int range the span wraps to 0 and every Int is equally likely.
std::int64_t math_rand_int(std::int64_t min, std::int64_t max);

// "math_rand_float": a multiple of 2^-53 in [0, 1).
double math_rand_float();

}  // namespace orlith::runtime
