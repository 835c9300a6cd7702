#include "runtime/clock.h"

#include <algorithm>
#include <thread>

#include "runtime/system.h"

namespace orlith::runtime {

namespace {
// Time since the epoch, or zero when the wall clock reads earlier.
std::chrono::nanoseconds since_epoch() {
    const auto d = std::chrono::duration_cast<std::chrono::nanoseconds>(
        std::chrono::system_clock::now().time_since_epoch());
    return d.count() < 0 ? std::chrono::nanoseconds(0) : d;
}
}  // namespace

std::int64_t time_now_ms() { return std::chrono::duration_cast<std::chrono::milliseconds>(since_epoch()).count(); }

std::int64_t time_now_sec() { return std::chrono::duration_cast<std::chrono::seconds>(since_epoch()).count(); }

std::int64_t elapsed_ms(std::chrono::steady_clock::time_point start) {
    const auto d = std::chrono::steady_clock::now() - start;
    return std::chrono::duration_cast<std::chrono::milliseconds>(d).count();
}

double elapsed_sec(std::chrono::steady_clock::time_point start) {
    const auto d = std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - start);
    const auto secs = std::chrono::duration_cast<std::chrono::seconds>(d);
    return static_cast<double>(secs.count()) + static_cast<double>((d - secs).count()) / 1e9;
}

void sleep_ms(std::int64_t ms) {
    if (ms < 1) return;
    // In slices, so that a pause ends early when the process is to end (a
    // test whose thread exited).
    constexpr std::chrono::milliseconds kSlice{50};
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(std::min(ms, kMaxSleepMs));
    for (auto now = std::chrono::steady_clock::now(); now < deadline; now = std::chrono::steady_clock::now()) {
        if (exit_requested()) return;
        std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(deadline - now, kSlice));
    }
}

}  // namespace orlith::runtime
