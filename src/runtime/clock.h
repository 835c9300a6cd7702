// Clocks and pauses of the time built-ins.
#pragma once

#include <chrono>
#include <cstdint>

namespace orlith::runtime {

// "time_now_ms" / "os_time_ms": milliseconds since the Unix epoch by the
// wall clock (whole seconds * 1000 + whole milliseconds); 0 before the epoch.
std::int64_t time_now_ms();

// "time_now_sec": whole seconds since the Unix epoch; 0 before the epoch.
std::int64_t time_now_sec();

// "time_get_ticks_ms" / "time_get_time_sec": time elapsed on the monotonic
// clock since `start` (the engine's creation instant).
std::int64_t elapsed_ms(std::chrono::steady_clock::time_point start);
double elapsed_sec(std::chrono::steady_clock::time_point start);

// "time_sleep_ms" / "os_sleep_ms": blocks the calling thread for `ms`
// milliseconds; below 1 returns at once. Values above kMaxSleepMs (about
// 31 years) sleep kMaxSleepMs, so the clock arithmetic cannot overflow.
inline constexpr std::int64_t kMaxSleepMs = 1'000'000'000'000;
void sleep_ms(std::int64_t ms);

}  // namespace orlith::runtime
