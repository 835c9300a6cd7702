// The pieces every drawing routine shares: the checked view of a caller's
// pixel buffer, the two ways of writing a pixel, and the wide integers that
// keep geometry exact whatever coordinates a program passes.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>
#include <span>

namespace orlith::gui {

// Geometry is computed as with unbounded integers: every sum or product of
// two 64-bit coordinates fits.
using Wide = __int128;
using UWide = unsigned __int128;

// A pixel buffer whose width × height pixels all lie inside the span; a
// buffer shorter than that (or with a zero side) is empty and draws nothing.
struct Canvas {
    std::uint32_t* pixels = nullptr;
    std::int64_t width = 0;
    std::int64_t height = 0;

    Canvas(std::span<std::uint32_t> buffer, std::uint64_t w, std::uint64_t h) {
        if (w == 0 || h == 0) return;
        if (static_cast<UWide>(w) * h > buffer.size()) return;
        pixels = buffer.data();
        width = static_cast<std::int64_t>(w);
        height = static_cast<std::int64_t>(h);
    }
    bool empty() const { return pixels == nullptr; }
    std::uint32_t* row(std::int64_t y) const { return pixels + y * width; }
};

// A half-open clipped range [lo, hi) of columns or rows; empty when lo >= hi.
struct Span1 {
    std::int64_t lo = 0;
    std::int64_t hi = 0;
    bool empty() const { return lo >= hi; }
};

// The part of [start, end) (exact) that lies within [0, limit).
inline Span1 clip_range(Wide start, Wide end, std::int64_t limit) {
    Wide lo = start < 0 ? 0 : start;
    Wide hi = end > limit ? limit : end;
    if (lo >= hi) return {};
    return {static_cast<std::int64_t>(lo), static_cast<std::int64_t>(hi)};
}

// Float to integer, saturating at the 64-bit limits; NaN gives 0.
inline std::int64_t saturate_i64(double v) {
    if (std::isnan(v)) return 0;
    if (v >= 9223372036854775807.0) return std::numeric_limits<std::int64_t>::max();
    if (v <= -9223372036854775808.0) return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(v);
}

inline std::int32_t saturate_i32(double v) {
    if (std::isnan(v)) return 0;
    if (v >= 2147483647.0) return std::numeric_limits<std::int32_t>::max();
    if (v <= -2147483648.0) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(v);
}

// Rounds halves away from zero, saturating (NaN gives 0).
inline std::int64_t round_i64(double v) { return saturate_i64(std::round(v)); }
inline std::int32_t round_i32(double v) { return saturate_i32(std::round(v)); }

// A wide integer saturated into 64 bits.
inline std::int64_t narrow(Wide v) {
    if (v > std::numeric_limits<std::int64_t>::max()) return std::numeric_limits<std::int64_t>::max();
    if (v < std::numeric_limits<std::int64_t>::min()) return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(v);
}

inline std::uint32_t alpha_of(std::uint32_t colour) { return colour >> 24; }

// The coverage blend: weight <= 0 keeps the pixel, >= 1 stores the opaque
// colour, anything between mixes red, green and blue in 1/256 steps. The
// result is always opaque.
inline void blend(std::uint32_t& pixel, std::uint32_t colour, double weight) {
    if (!(weight > 0.0)) return;
    if (weight >= 1.0) {
        pixel = 0xFF000000u | (colour & 0x00FFFFFFu);
        return;
    }
    const std::uint32_t a = static_cast<std::uint32_t>(std::floor(weight * 256.0 + 0.5));
    const std::uint32_t inv = 256 - a;
    auto mix = [&](int shift) {
        std::uint32_t c = (((colour >> shift) & 0xFF) * a + ((pixel >> shift) & 0xFF) * inv) >> 8;
        return (c > 255 ? 255u : c) << shift;
    };
    pixel = 0xFF000000u | mix(16) | mix(8) | mix(0);
}

}  // namespace orlith::gui
