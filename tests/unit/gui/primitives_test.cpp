/*
 * Tests the gui drawing primitives pixel by pixel on small Buffers: filled rects, error-term
 * lines, discs, antialiased circles, capsules, rounded rects, outlines, gradients and shadows.
 * Each expected result is either a literal picture, an exact colour worked out from the blend
 * arithmetic, or the output of a plain reference (plain_walk, plain_capsule) compared over seeded
 * random inputs. Many cases push coordinates to the int64 limits, so every primitive must clip
 * without overflowing and without writing outside the buffer. Buffers shorter than width × height
 * must be left untouched.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "gui/draw.h"
#include "pixel_buffer.h"

namespace orlith {
namespace {

using test::Buffer;
// The top byte is alpha, as grey() and the blend tests use it; both constants are fully opaque.
constexpr std::uint32_t kBg = 0xFF000000;
constexpr std::uint32_t kFg = 0xFFFFFFFF;
constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();

// Opaque colour with all three channels set to v; grey(97) is 0xFF616161, which is white blended
// over black at a = 97.
std::uint32_t grey(std::uint32_t v) { return 0xFF000000u | (v << 16) | (v << 8) | v; }

TEST(Blend, WeightsAndAlpha) {
    Buffer b(3, 1, 0x00102030);
    // The radius-5 disc centred at (1, 0) puts all three pixels inside (r − 0.5)², so each gets
    // the plain alpha weight with no edge ramp.
    gui::draw_circle_aa(b.pixels(), 3, 1, 1, 0, 5, 0x80FF0000);  // alpha 128 over the whole buffer
    for (int x = 0; x < 3; ++x) {
        // a = floor(128/255 * 256 + 0.5) = 129: red (255·129 + 0x10·127) >> 8.
        EXPECT_EQ(b.at(x, 0), 0xFF000000u | (((255u * 129 + 0x10 * 127) >> 8) << 16) | (((0x20u * 127) >> 8) << 8) |
                                  ((0x30u * 127) >> 8));
    }
}

TEST(Rect, ClipsAndStores) {
    struct Case {
        const char* label;
        std::int64_t x, y, w, h;
        const char* picture;
    };
    // draw_rect must compute the far edge without overflow. For "Int limits", kMin + kMax = −1, so
    // the span ends before column 0. For "huge from the origin", 0 + kMax covers everything. For
    // "max corner", the rect starts past the buffer.
    const Case cases[] = {
        {"inside", 1, 1, 2, 1, "....\n.##.\n....\n"},
        {"negative x reaching in", -3, 0, 5, 2, "##..\n##..\n....\n"},
        {"wholly outside", 5, 0, 3, 3, "....\n....\n....\n"},
        {"zero width", 0, 0, 0, 3, "....\n....\n....\n"},
        {"negative height", 0, 0, 2, -1, "....\n....\n....\n"},
        {"Int limits", kMin, kMin, kMax, kMax, "....\n....\n....\n"},
        {"huge from the origin", 0, 0, kMax, kMax, "####\n####\n####\n"},
        {"from the far left", kMin, 1, kMax, 1, "....\n....\n....\n"},
        {"max corner", kMax, kMax, kMax, kMax, "....\n....\n....\n"},
    };
    for (const Case& c : cases) {
        Buffer b(4, 3, kBg);
        gui::draw_rect(b.pixels(), 4, 3, c.x, c.y, c.w, c.h, kFg);
        EXPECT_EQ(b.picture(kBg, kFg), c.picture) << c.label;
    }
}

TEST(Rect, StoresAlphaUnchanged) {
    Buffer b(2, 1, kBg);
    gui::draw_rect(b.pixels(), 2, 1, 0, 0, 1, 1, 0x00123456);
    EXPECT_EQ(b.at(0, 0), 0x00123456u);
    EXPECT_EQ(b.at(1, 0), kBg);
}

TEST(Primitives, ShortBufferDrawsNothing) {
    // 11 elements is one short of 4 × 3, so every call below must refuse the buffer.
    std::vector<std::uint32_t> px(11, kBg);  // 4 × 3 needs 12
    gui::draw_rect(px, 4, 3, 0, 0, 4, 3, kFg);
    gui::draw_line(px, 4, 3, 0, 0, 3, 2, kFg);
    gui::draw_circle(px, 4, 3, 1, 1, 1, kFg);
    gui::draw_circle_aa(px, 4, 3, 1, 1, 2, kFg);
    gui::draw_capsule_aa(px, 4, 3, 0, 0, 3, 2, 1, kFg);
    gui::draw_rounded_rect(px, 4, 3, 0, 0, 4, 3, 1, kFg);
    gui::draw_rounded_rect_outline(px, 4, 3, 0, 0, 4, 3, 1, 1, kFg);
    gui::draw_gradient_rect(px, 4, 3, 0, 0, 4, 3, kFg, kFg, true);
    gui::draw_shadow(px, 4, 3, 0, 0, 4, 3, 1, 4, kFg);
    // Sizes whose product overflows are refused as well.
    gui::draw_rect(px, 1ull << 33, 1ull << 33, 0, 0, 4, 3, kFg);
    EXPECT_TRUE(std::all_of(px.begin(), px.end(), [](std::uint32_t p) { return p == kBg; }));
    gui::clear(px, kFg);  // clear ignores the sizes
    EXPECT_TRUE(std::all_of(px.begin(), px.end(), [](std::uint32_t p) { return p == kFg; }));
}

// The walk exactly as stated: every point, both ends, one step at a time.
std::vector<std::pair<std::int64_t, std::int64_t>> plain_walk(std::int64_t x0, std::int64_t y0, std::int64_t x1,
                                                              std::int64_t y1) {
    // Reference line: err starts at dx − dy. x steps when 2·err ≥ −dy and y steps when 2·err ≤ dx,
    // and both may step in one pass, giving a diagonal move. The loop stops exactly at (x1, y1),
    // so both ends are included.
    std::vector<std::pair<std::int64_t, std::int64_t>> out;
    const std::int64_t dx = std::abs(x1 - x0), dy = std::abs(y1 - y0);
    const std::int64_t sx = x1 > x0 ? 1 : -1, sy = y1 > y0 ? 1 : -1;
    std::int64_t err = dx - dy, x = x0, y = y0;
    while (true) {
        out.push_back({x, y});
        if (x == x1 && y == y1) break;
        const std::int64_t e2 = 2 * err;
        if (e2 >= -dy) {
            err -= dy;
            x += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y += sy;
        }
    }
    return out;
}

TEST(Line, StatedCases) {
    Buffer b(4, 2, kBg);
    // Walk for (0,0)→(3,1): dx 3, dy 1, err 2. It visits (0,0), then (1,0), then (2,1) (both
    // steps, err 3), then (3,1), which gives "##..", "..##".
    gui::draw_line(b.pixels(), 4, 2, 0, 0, 3, 1, kFg);
    EXPECT_EQ(b.picture(kBg, kFg), "##..\n..##\n");
    Buffer one(3, 3, kBg);
    gui::draw_line(one.pixels(), 3, 3, 1, 1, 1, 1, kFg);
    EXPECT_EQ(one.picture(kBg, kFg), "...\n.#.\n...\n");
}

TEST(Line, MatchesThePlainWalk) {
    std::mt19937_64 rng(12);
    // Endpoints in −12..24 on a 13 × 11 buffer often lie outside, so the clipped line must keep
    // exactly the in-buffer points of the unclipped walk. The fixed seed makes a failing case
    // reproducible.
    std::uniform_int_distribution<std::int64_t> coord(-12, 24);
    for (int i = 0; i < 4000; ++i) {
        const std::int64_t x0 = coord(rng), y0 = coord(rng), x1 = coord(rng), y1 = coord(rng);
        Buffer got(13, 11, kBg), want(13, 11, kBg);
        gui::draw_line(got.pixels(), 13, 11, x0, y0, x1, y1, kFg);
        for (auto [x, y] : plain_walk(x0, y0, x1, y1))
            if (x >= 0 && x < 13 && y >= 0 && y < 11) want.px[y * 13 + x] = kFg;
        ASSERT_EQ(got.picture(kBg, kFg), want.picture(kBg, kFg)) << x0 << "," << y0 << " -> " << x1 << "," << y1;
    }
}

TEST(Line, FarEndPointsDrawOnlyTheVisiblePart) {
    struct Case {
        const char* label;
        std::int64_t x0, y0, x1, y1;
        const char* picture;
    };
    const Case cases[] = {
        // The walk stays on row 0 until halfway to x = 10^18.
        {"to (10^18, 1)", 0, 0, 1000000000000000000, 1, "########\n........\n........\n"},
        // Halfway between y 0 and 2 over 2·10^18 columns: row 1 around x = 0.
        {"across the origin", -1000000000000000000, 0, 1000000000000000000, 2, "........\n########\n........\n"},
        {"Int limits", kMin, kMin, kMax, kMax, "#.......\n.#......\n..#.....\n"},
        {"Int limits, backwards", kMax, kMax, kMin, kMin, "#.......\n.#......\n..#.....\n"},
        {"vertical from far above", 2, kMin, 2, kMax, "..#.....\n..#.....\n..#.....\n"},
        {"outside", kMin, kMax, kMax, kMax, "........\n........\n........\n"},
    };
    for (const Case& c : cases) {
        Buffer b(8, 3, kBg);
        gui::draw_line(b.pixels(), 8, 3, c.x0, c.y0, c.x1, c.y1, kFg);
        EXPECT_EQ(b.picture(kBg, kFg), c.picture) << c.label;
    }
}

TEST(Circle, Discs) {
    struct Case {
        const char* label;
        std::int64_t cx, cy, r;
        const char* picture;
    };
    // The discs expected are pixels with dx² + dy² ≤ r². For radius 1, the diagonals (distance² 2)
    // are excluded, which gives a plus. For radius 2, (±1, ±1) at 2 is included and (±2, ±1) at 5
    // is not.
    const Case cases[] = {
        {"radius 1 is a plus", 2, 2, 1, ".....\n..#..\n.###.\n..#..\n.....\n"},
        {"radius 0 is one pixel", 0, 0, 0, "#....\n.....\n.....\n.....\n.....\n"},
        {"negative radius", 2, 2, -1, ".....\n.....\n.....\n.....\n.....\n"},
        {"radius 2", 2, 2, 2, "..#..\n.###.\n#####\n.###.\n..#..\n"},
        {"huge radius covers all", 0, 0, kMax, "#####\n#####\n#####\n#####\n#####\n"},
        {"huge radius far away", kMin, kMin, kMax, ".....\n.....\n.....\n.....\n.....\n"},
        {"Int max centre", kMax, kMax, kMax, ".....\n.....\n.....\n.....\n.....\n"},
    };
    for (const Case& c : cases) {
        Buffer b(5, 5, kBg);
        gui::draw_circle(b.pixels(), 5, 5, c.cx, c.cy, c.r, kFg);
        EXPECT_EQ(b.picture(kBg, kFg), c.picture) << c.label;
    }
}

TEST(CircleAa, RadiusOneWeights) {
    Buffer b(5, 5, kBg);
    gui::draw_circle_aa(b.pixels(), 5, 5, 2, 2, 1, kFg);
    // Edge neighbours sit at distance 1, so the weight is 1.5 − 1 = 0.5, giving a = floor(0.5 ×
    // 256 + 0.5) = 128. Over black only the source term (255 × a) >> 8 remains.
    const std::uint32_t half = grey((255u * 128) >> 8);
    const std::uint32_t diag = grey((255u * 22) >> 8);  // 1.5 − √2 → a = 22
    // The centre weight is full and the colour is stored opaque. Pixels at distance 2 get weight
    // −0.5 and stay untouched.
    const std::uint32_t want[5][5] = {{kBg, kBg, kBg, kBg, kBg},
                                      {kBg, diag, half, diag, kBg},
                                      {kBg, half, kFg, half, kBg},
                                      {kBg, diag, half, diag, kBg},
                                      {kBg, kBg, kBg, kBg, kBg}};
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 5; ++x) EXPECT_EQ(b.at(x, y), want[y][x]) << x << "," << y;
}

TEST(CircleAa, RadiusZeroAndAlphaZero) {
    Buffer b(3, 3, kBg);
    // With radius 0, the colour is stored as given, alpha 0 included, with no blending.
    gui::draw_circle_aa(b.pixels(), 3, 3, 1, 1, 0, 0x00ABCDEF);
    EXPECT_EQ(b.at(1, 1), 0x00ABCDEFu);
    Buffer c(3, 3, kBg);
    gui::draw_circle_aa(c.pixels(), 3, 3, 1, 1, 2, 0x00FFFFFF);
    gui::draw_capsule_aa(c.pixels(), 3, 3, 0, 0, 2, 2, 1, 0x00FFFFFF);
    gui::draw_rounded_rect_outline(c.pixels(), 3, 3, 0, 0, 3, 3, 1, 1, 0x00FFFFFF);
    gui::draw_gradient_rect(c.pixels(), 3, 3, 0, 0, 3, 3, 0x00FFFFFF, 0x00FFFFFF, false);
    gui::draw_shadow(c.pixels(), 3, 3, 0, 0, 3, 3, 1, 2, 0x00FFFFFF);
    gui::draw_rounded_rect(c.pixels(), 3, 3, 0, 0, 3, 3, 1, 0x00FFFFFF);
    // With alpha 0 and a non-zero radius or size, each antialiased primitive must leave every
    // pixel unchanged.
    EXPECT_EQ(c.picture(kBg, kFg), "...\n...\n...\n");
    gui::draw_rounded_rect(c.pixels(), 3, 3, 0, 0, 3, 3, 0, 0x00FFFFFF);  // radius 0 stores
    EXPECT_EQ(c.at(2, 2), 0x00FFFFFFu);
}

TEST(CircleAa, TranslucentLeavesOpaque) {
    // The destination is fully transparent. Every pixel the circle touches must come out with
    // alpha 0xFF, and pixels it does not touch stay 0.
    Buffer b(5, 5, 0x00000000);
    gui::draw_circle_aa(b.pixels(), 5, 5, 2, 2, 2, 0x40FF8000);
    for (std::uint32_t p : b.px) {
        if (p != 0) {
            EXPECT_EQ(p >> 24, 0xFFu);
        }
    }
}

// The capsule as stated: every pixel of the bounding box tested.
void plain_capsule(Buffer& b, std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1, std::int64_t radius,
                   std::uint32_t colour) {
    // Reference capsule: t projects each pixel onto the segment, clamped to [0, 1], and d2 is the
    // squared distance to that nearest point. Integer ends make l2 ≤ 0.0001 mean a zero-length
    // segment, measured from (x0, y0). The scan box is widened by radius + 1 and clipped to the
    // buffer.
    const double dx = double(x1 - x0), dy = double(y1 - y0), l2 = dx * dx + dy * dy, r = double(radius);
    // Weight is full alpha inside (r − 0.5)², ramps as r + 0.5 − d up to (r + 0.5)², and is zero
    // beyond. For r = 1 at distance 1 it is 0.5.
    const double inner = std::max(r - 0.5, 0.0) * std::max(r - 0.5, 0.0), outer = (r + 0.5) * (r + 0.5);
    const double a = (colour >> 24) / 255.0;
    const std::int64_t w = std::int64_t(b.width), h = std::int64_t(b.height);
    for (std::int64_t y = std::max<std::int64_t>(std::min(y0, y1) - radius - 1, 0);
         y <= std::min(h - 1, std::max(y0, y1) + radius + 1); ++y)
        for (std::int64_t x = std::max<std::int64_t>(std::min(x0, x1) - radius - 1, 0);
             x <= std::min(w - 1, std::max(x0, x1) + radius + 1); ++x) {
            const double px = double(x - x0), py = double(y - y0);
            double d2;
            if (l2 <= 0.0001) {
                d2 = px * px + py * py;
            } else {
                const double t = std::clamp((px * dx + py * dy) / l2, 0.0, 1.0);
                d2 = (px - t * dx) * (px - t * dx) + (py - t * dy) * (py - t * dy);
            }
            double weight = 0;
            if (d2 <= inner) weight = a;
            else if (d2 < outer) weight = std::clamp(r + 0.5 - std::sqrt(d2), 0.0, 1.0) * a;
            std::uint32_t& p = b.px[y * w + x];
            if (!(weight > 0)) continue;
            // Only an opaque colour can reach weight 1; it is stored with alpha forced to 0xFF.
            if (weight >= 1) {
                p = 0xFF000000u | (colour & 0xFFFFFF);
                continue;
            }
            // The blend uses q of 256 against 256 − q per channel, with result alpha 0xFF. Weight
            // 0.5 gives q = 128.
            const std::uint32_t q = std::uint32_t(std::floor(weight * 256 + 0.5));
            std::uint32_t out = 0xFF000000u;
            for (int s : {16, 8, 0}) {
                std::uint32_t c = (((colour >> s) & 0xFF) * q + ((p >> s) & 0xFF) * (256 - q)) >> 8;
                out |= std::min(c, 255u) << s;
            }
            p = out;
        }
}

TEST(Capsule, MatchesTheFullScan) {
    std::mt19937_64 rng(7);
    std::uniform_int_distribution<std::int64_t> coord(-10, 40), rad(0, 6);
    for (int i = 0; i < 1500; ++i) {
        const std::int64_t x0 = coord(rng), y0 = coord(rng), x1 = coord(rng), y1 = coord(rng), r = rad(rng);
        // Odd i draws opaque white and even i a half-alpha colour. Comparing px directly checks
        // exact values, not only the picture.
        const std::uint32_t colour = (i % 2) ? 0xFFFFFFFF : 0x80FF4020;
        Buffer got(31, 23, kBg), want(31, 23, kBg);
        gui::draw_capsule_aa(got.pixels(), 31, 23, x0, y0, x1, y1, r, colour);
        // A radius-0 capsule must equal the aliased draw_line in the same colour.
        if (r == 0) gui::draw_line(want.pixels(), 31, 23, x0, y0, x1, y1, colour);
        else plain_capsule(want, x0, y0, x1, y1, r, colour);
        ASSERT_EQ(got.px, want.px) << x0 << "," << y0 << " -> " << x1 << "," << y1 << " r " << r;
    }
}

TEST(LineAa, ThicknessRadius) {
    // The expected radius is thickness / 2 rounded up, never below 1. Thus 3 → 2, 6 → 3, and kMax
    // (odd) → kMax / 2 + 1, reached without computing kMax + 1.
    const std::pair<std::int64_t, std::int64_t> cases[] = {{kMin, 1}, {0, 1}, {1, 1}, {2, 1}, {3, 2},
                                                           {4, 2},    {5, 3}, {6, 3}, {kMax, kMax / 2 + 1}};
    for (auto [thickness, radius] : cases) EXPECT_EQ(gui::line_thickness_radius(thickness), radius) << thickness;
}

TEST(RoundedRect, Clamps) {
    Buffer a(6, 4, kBg), b(6, 4, kBg);
    // Radius 50 must behave like min(6, 4) / 2 = 2.
    gui::draw_rounded_rect(a.pixels(), 6, 4, 0, 0, 6, 4, 50, kFg);
    gui::draw_rounded_rect(b.pixels(), 6, 4, 0, 0, 6, 4, 2, kFg);  // h / 2
    EXPECT_EQ(a.px, b.px);
    Buffer one(3, 3, kBg);
    gui::draw_rounded_rect(one.pixels(), 3, 3, 1, 0, 1, 3, 5, 0x40FFFFFF);  // width 1: stored as is
    // Both ends of the column hold the raw colour, so a 1-wide rect is neither rounded nor
    // blended.
    EXPECT_EQ(one.at(1, 0), 0x40FFFFFFu);
    EXPECT_EQ(one.at(1, 2), 0x40FFFFFFu);
}

TEST(RoundedRect, CornersAndBand) {
    Buffer b(6, 6, kBg);
    gui::draw_rounded_rect(b.pixels(), 6, 6, 0, 0, 6, 6, 2, kFg);
    // Middle band rows 2 and 3 are full; corner pixel (0, 0) is at distance
    // √4.5 from (2, 2): weight 2.5 − 2.1213 = 0.3787 → a = 97.
    EXPECT_EQ(b.at(0, 2), kFg);
    EXPECT_EQ(b.at(5, 3), kFg);
    // a = floor(0.3787 × 256 + 0.5) = floor(97.45) = 97. The far corner (5, 5) mirrors it.
    EXPECT_EQ(b.at(0, 0), grey((255u * 97) >> 8));
    EXPECT_EQ(b.at(5, 5), grey((255u * 97) >> 8));
    // Column 2 is past the corner zone, so the top edge is full there.
    EXPECT_EQ(b.at(2, 0), kFg);
    EXPECT_EQ(b.at(1, 1), kFg);  // distance √0.5 ≤ 1.5
}

TEST(Outline, StatedCases) {
    Buffer full(8, 8, kBg), filled(8, 8, kBg);
    // A thickness above half the size fills the whole rect, matching draw_rect.
    gui::draw_rounded_rect_outline(full.pixels(), 8, 8, 0, 0, 8, 8, 0, 100, kFg);
    gui::draw_rect(filled.pixels(), 8, 8, 0, 0, 8, 8, kFg);
    EXPECT_EQ(full.px, filled.px);
    Buffer five(5, 5, kBg);
    gui::draw_rounded_rect_outline(five.pixels(), 5, 5, 0, 0, 5, 5, 0, 100, kFg);
    // In 5 × 5, a thickness of 100 behaves as 2, leaving only the centre pixel (2, 2) open.
    EXPECT_EQ(five.picture(kBg, kFg), "#####\n#####\n##.##\n#####\n#####\n");
    Buffer ring(5, 4, kBg);
    gui::draw_rounded_rect_outline(ring.pixels(), 5, 4, 0, 0, 5, 4, 0, 1, kFg);
    EXPECT_EQ(ring.picture(kBg, kFg), "#####\n#...#\n#...#\n#####\n");
}

TEST(Gradient, Channels) {
    Buffer one(1, 3, kBg);
    // Only the bool differs between the two cases. With false and a single column, every pixel
    // stays at the start colour; with true, the colour changes down the rows.
    gui::draw_gradient_rect(one.pixels(), 1, 3, 0, 0, 1, 3, 0xFF102030, 0xFFFFFFFF, false);
    for (int y = 0; y < 3; ++y) EXPECT_EQ(one.at(0, y), 0xFF102030u);
    Buffer v(1, 4, kBg);
    gui::draw_gradient_rect(v.pixels(), 1, 4, 0, 0, 1, 4, 0xFF000000, 0xFFFF0000, true);
    EXPECT_EQ(v.at(0, 0), 0xFF000000u);
    // Row y gets start + (end − start) × y / h: row 1 of 4 is 255 × 0.25 = 63.75, which rounds to
    // 64.
    EXPECT_EQ(v.at(0, 1), 0xFF400000u);  // round(0.25 × 255) = 64
    EXPECT_EQ(v.at(0, 2), 0xFF800000u);  // round(127.5) = 128
    EXPECT_EQ(v.at(0, 3), 0xFFBF0000u);  // round(191.25) = 191, never the end colour
}

TEST(Shadow, ThreeLayers) {
    Buffer got(40, 40, kBg), want(40, 40, kBg);
    gui::draw_shadow(got.pixels(), 40, 40, 10, 10, 12, 8, 3, 10, 0xFF204060);
    // blur 10: offset 4, growths 10, 7, 3, alphas 86, 57, 48.
    gui::draw_rounded_rect(want.pixels(), 40, 40, 5, 9, 22, 18, 8, 0x56204060);
    gui::draw_rounded_rect(want.pixels(), 40, 40, 7, 11, 19, 15, 6, 0x39204060);
    gui::draw_rounded_rect(want.pixels(), 40, 40, 9, 13, 15, 11, 4, 0x30204060);
    EXPECT_EQ(got.px, want.px);
}

// Every primitive with every combination of extreme arguments: no undefined
// behaviour (the sanitizer jobs run this) and nothing outside the buffer.
TEST(Primitives, ExtremeArguments) {
    const std::int64_t values[] = {kMin, kMin + 1, -1000000000000000000, -1, 0, 1, 3, 1000000000000000000, kMax - 1,
                                   kMax};
    std::mt19937_64 rng(99);
    // Indices come from rng() modulo the 10 values with a fixed seed, so any failing combination
    // recurs.
    auto pick = [&] { return values[rng() % std::size(values)]; };
    for (int i = 0; i < 3000; ++i) {
        Buffer b(5, 4, kBg);
        const std::int64_t a = pick(), c = pick(), d = pick(), e = pick(), f = pick(), g = pick();
        gui::draw_rect(b.pixels(), 5, 4, a, c, d, e, kFg);
        gui::draw_line(b.pixels(), 5, 4, a, c, d, e, kFg);
        gui::draw_circle(b.pixels(), 5, 4, a, c, d, kFg);
        gui::draw_circle_aa(b.pixels(), 5, 4, a, c, d, 0x80FFFFFF);
        // f % 8 keeps the capsule radius within −7..7; negative f gives a negative remainder.
        gui::draw_capsule_aa(b.pixels(), 5, 4, a, c, d, e, f % 8, 0x80FFFFFF);
        gui::draw_line_aa(b.pixels(), 5, 4, a, c, d, e, f, 0x80FFFFFF);
        gui::draw_rounded_rect(b.pixels(), 5, 4, a, c, d, e, f, 0x80FFFFFF);
        gui::draw_rounded_rect_outline(b.pixels(), 5, 4, a, c, d, e, f, g, 0x80FFFFFF);
        gui::draw_gradient_rect(b.pixels(), 5, 4, a, c, d, e, 0x80FFFFFF, 0xFF000000, (i & 1) != 0);
        gui::draw_shadow(b.pixels(), 5, 4, a, c, d, e, f, g, 0x80FFFFFF);
        // The buffer vector must keep its 20 elements, whatever was drawn.
        ASSERT_EQ(b.px.size(), 20u);
    }
    // A capsule along the whole Int range with a huge radius covers it all.
    Buffer b(3, 2, kBg);
    gui::draw_capsule_aa(b.pixels(), 3, 2, kMin, kMin, kMax, kMax, kMax, kFg);
    EXPECT_EQ(b.picture(kBg, kFg), "###\n###\n");
}

}  // namespace
}  // namespace orlith
