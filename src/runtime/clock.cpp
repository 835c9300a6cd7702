#include "runtime/clock.h"

#include <algorithm>
#include <thread>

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
    std::this_thread::sleep_for(std::chrono::milliseconds(std::min(ms, kMaxSleepMs)));
}

}  // namespace orlith::runtime
