// Number built-ins and conversions, engine-neutral: Ints read from text,
// saturating conversions, math functions and integer ranges. None of them
// has undefined behaviour for any input.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "common/result.h"

namespace orlith::runtime {

// An optional "+" or "-" followed by one or more ASCII digits, nothing else,
// within the Int range; nullopt otherwise.
std::optional<std::int64_t> parse_int(std::string_view text);

// "io_read_int": the line without White_Space at both ends, read by
// parse_int; 0 when that fails.
std::int64_t parse_int_line(std::string_view line);

// "to_float" of an Int: the nearest double.
double int_to_float(std::int64_t value);

// "to_int" of a Float: rounded to nearest with halves away from zero, then
// saturated to the Int range; NaN gives 0.
std::int64_t float_to_int(double value);

// "abs" of an Int; the smallest Int stays itself.
std::int64_t math_abs(std::int64_t value);

double math_sqrt(double x);                // "sqrt": NaN for negative x
double math_sin(double x);                 // "sin"
double math_cos(double x);                 // "cos"
double math_tan(double x);                 // "tan"
double math_floor(double x);               // "math_floor"
double math_ceil(double x);                // "math_ceil"
double math_round(double x);               // "math_round": halves away from zero
double math_atan2(double y, double x);     // "math_atan2": in [-pi, pi]

// "range" element layout: `count` values start, start + step, ... that stay
// below end (step > 0) or above it (step < 0). Computed without signed
// overflow, so a range near the Int limits stops at the last value that
// does not pass `end`.
struct IntRange {
    std::int64_t start = 0;
    std::int64_t step = 1;
    std::uint64_t count = 0;
};

// The number of values from `start` up to `end` (excluded) by steps of 1:
// the count of int_range(start, end, 1).
constexpr std::uint64_t unit_range_count(std::int64_t start, std::int64_t end) {
    return start < end ? static_cast<std::uint64_t>(end) - static_cast<std::uint64_t>(start) : 0;
}

// Fails with "'range' step cannot be zero" for a zero step.
Result<IntRange> int_range(std::int64_t start, std::int64_t end, std::int64_t step);

// The i-th value of the range (i < count).
std::int64_t range_value(const IntRange& range, std::uint64_t index);

}  // namespace orlith::runtime
