#include "runtime/numbers.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

#include "platform/utf8.h"
#include "runtime/messages.h"

namespace orlith::runtime {

std::optional<std::int64_t> parse_int(std::string_view text) {
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.empty()) return std::nullopt;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
    }
    std::uint64_t magnitude = 0;
    const auto res = std::from_chars(text.data(), text.data() + text.size(), magnitude);
    if (res.ec != std::errc()) return std::nullopt;
    constexpr std::uint64_t kMaxMagnitude = std::uint64_t{1} << 63;
    if (negative) {
        if (magnitude > kMaxMagnitude) return std::nullopt;
        return static_cast<std::int64_t>(0 - magnitude);  // wraps to the exact negative value
    }
    if (magnitude >= kMaxMagnitude) return std::nullopt;
    return static_cast<std::int64_t>(magnitude);
}

std::int64_t parse_int_line(std::string_view line) { return parse_int(utf8::trim(line)).value_or(0); }

double int_to_float(std::int64_t value) { return static_cast<double>(value); }

namespace {

// Nearest integer, halves away from zero, computed from the exact fraction:
// some C libraries round by adding 0.5, which turns 0.49999999999999994 into 1.
double round_half_away(double x) {
    if (!std::isfinite(x)) return x;
    const double whole = std::trunc(x);
    const double fraction = x - whole;  // exact for every double
    if (fraction >= 0.5) return whole + 1.0;
    if (fraction <= -0.5) return whole - 1.0;
    return whole;
}

}  // namespace

std::int64_t float_to_int(double value) {
    if (std::isnan(value)) return 0;
    const double rounded = round_half_away(value);
    // 2^63 is exactly representable; every double below it and at or above
    // -2^63 converts without overflow.
    constexpr double kTwoTo63 = 9223372036854775808.0;
    if (rounded >= kTwoTo63) return std::numeric_limits<std::int64_t>::max();
    if (rounded < -kTwoTo63) return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(rounded);
}

std::int64_t math_abs(std::int64_t value) {
    if (value >= 0 || value == std::numeric_limits<std::int64_t>::min()) return value;
    return -value;
}

double math_sqrt(double x) { return std::sqrt(x); }
double math_sin(double x) { return std::sin(x); }
double math_cos(double x) { return std::cos(x); }
double math_tan(double x) { return std::tan(x); }
double math_floor(double x) { return std::floor(x); }
double math_ceil(double x) { return std::ceil(x); }
double math_round(double x) { return round_half_away(x); }
double math_atan2(double y, double x) { return std::atan2(y, x); }

Result<IntRange> int_range(std::int64_t start, std::int64_t end, std::int64_t step) {
    if (step == 0) return err(msg::range_step_zero());
    IntRange range{start, step, 0};
    // Distances and magnitudes as unsigned words: no signed overflow anywhere.
    const auto ustart = static_cast<std::uint64_t>(start);
    const auto uend = static_cast<std::uint64_t>(end);
    if (step > 0 && start < end) {
        range.count = (uend - ustart - 1) / static_cast<std::uint64_t>(step) + 1;
    } else if (step < 0 && start > end) {
        const std::uint64_t magnitude = 0 - static_cast<std::uint64_t>(step);
        range.count = (ustart - uend - 1) / magnitude + 1;
    }
    return range;
}

std::int64_t range_value(const IntRange& range, std::uint64_t index) {
    // Wrapping unsigned arithmetic; every in-range value fits an Int, so the
    // conversion back is exact.
    return static_cast<std::int64_t>(static_cast<std::uint64_t>(range.start) +
                                     index * static_cast<std::uint64_t>(range.step));
}

}  // namespace orlith::runtime
