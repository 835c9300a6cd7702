/*
 * Tests the TrueType parser and rasteriser with fonts built in memory by the test font builder and
 * with the embedded default font. A sample font with six small glyphs and one cmap subtable drives
 * checks of rejected inputs, glyph metrics at 16 pixels, empty and degenerate outlines, the choice
 * among cmap subtables, and oversized glyphs. The Bezier subdivider and rasterize_segments are
 * also checked directly, the latter against a slow reference that tests every sample against every
 * segment. A fuzz test feeds random, cut and mutated fonts; the parser must either reject them or
 * produce a well-formed 95-glyph font.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "font_builder.h"
#include "gui/default_font.h"
#include "gui/ttf/truetype.h"

namespace orlith {
namespace {

using test::CmapSubtable;
using test::FontSpec;
using test::GlyphOutline;

// Views the string's bytes as unsigned without copying; the span is valid while s lives unchanged.
std::span<const std::uint8_t> bytes_of(const std::string& s) {
    return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

// One contour of four points, (lo, lo), (lo, hi), (hi, hi) and (hi, lo), all on-curve unless
// marked false as glyph 4's are.
GlyphOutline square(std::int16_t lo, std::int16_t hi) {
    return {{{{lo, lo}, {lo, hi}, {hi, hi}, {hi, lo}}}};
}

// Glyphs: 0 missing (a small square), 1 the 0..10 square, 2 empty,
// 3 a two-point contour, 4 an all-off-curve contour, 5 compound.
// Characters: space → 2, A → 1, B → 3, C → 4, D → 5.
FontSpec sample_font() {
    FontSpec f;
    f.glyphs = {square(2, 6),
                square(0, 10),
                {},
                {{{{0, 0}, {8, 8}}}},
                {{{{0, 0, false}, {0, 8, false}, {8, 8, false}, {8, 0, false}}}},
                {{}, true}};
    // Advances in font units, indexed by glyph. At 16 pixels for 16 units they come out unchanged,
    // for example 12 for A's glyph 1.
    f.advances = {9, 12, 2, 9, 9, 2};
    CmapSubtable cmap;
    // Each segment maps codes by adding a delta: 32 - 30 = 2 for space, 65 - 64 = 1 for A, and 66
    // to 68 minus 63 give glyphs 3, 4 and 5 for B, C and D.
    cmap.segments = {{32, 32, -30}, {65, 65, -64}, {66, 68, -63}};
    f.cmaps = {cmap};
    return f;
}

// Glyphs are stored one per code from 32 to 126, so c - 32 indexes them; the entry is dereferenced
// without a check.
const ttf::TrueTypeGlyph& glyph(const ttf::TrueTypeFont& font, char c) { return *font.glyphs[c - 32]; }

// Each case must make parse_truetype return nothing. The cases are input that is too short or all
// zero, a font whose only subtable is format 12, units per em of 0, no subtable, a pixel size
// above 4096, and bytes cut inside the directory or the cmap data.
TEST(TrueType, Rejections) {
    struct Case {
        const char* label;
        std::string bytes;
        std::int32_t px;
    };
    FontSpec format12 = sample_font();
    format12.cmaps[0].format = 12;
    FontSpec no_upem = sample_font();
    no_upem.units_per_em = 0;
    FontSpec no_cmap = sample_font();
    no_cmap.cmaps.clear();
    const std::string good = test::build_font(sample_font());
    const Case cases[] = {
        {"11 bytes", std::string(11, '\1'), 16},
        {"12 zero bytes", std::string(12, '\0'), 16},
        {"only a format 12 subtable", test::build_font(format12), 16},
        {"units per em 0", test::build_font(no_upem), 16},
        {"no cmap subtable", test::build_font(no_cmap), 16},
        {"pixel size above 4096", good, 4097},
        {"directory cut short", good.substr(0, 40), 16},
        {"cmap cut short", good.substr(0, 12 + 16 * 6 + 30), 16},
    };
    for (const Case& c : cases) EXPECT_FALSE(ttf::parse_truetype(bytes_of(c.bytes), c.px).has_value()) << c.label;
    FontSpec tiny = sample_font();  // small outlines, so 4096 pixels stays cheap
    tiny.glyphs = {{}, square(0, 1), {}, {}, {}, {}};
    const std::string tiny_bytes = test::build_font(tiny);
    // 4096 is still accepted. With 16 units per em that is 256 pixels a unit, so the 0..1 square
    // spans 0..256 and covers 256 - 0 + 1 = 257 columns.
    auto largest = ttf::parse_truetype(bytes_of(tiny_bytes), 4096);
    ASSERT_TRUE(largest.has_value());
    EXPECT_EQ(largest->glyphs['A' - 32]->width, 257);
}

// At 16 pixels for 16 units per em, one unit is one pixel. The 0..10 square gets an 11 by 11 box:
// ceil of the maximum minus floor of the minimum, plus one. y_offset 11 is the top plus one. The
// top row and the right column lie above and to the right of the square, so none of their samples
// is covered.
TEST(TrueType, SquareAtScaleOne) {
    const std::string bytes = test::build_font(sample_font());
    auto font = ttf::parse_truetype(bytes_of(bytes), 16);
    ASSERT_TRUE(font);
    EXPECT_EQ(font->glyphs.size(), 95u);
    EXPECT_EQ(font->units_per_em, 16);
    EXPECT_EQ(font->ascent, 12);
    EXPECT_EQ(font->descent, -4);
    const auto& a = glyph(*font, 'A');
    EXPECT_EQ(a.width, 11);
    EXPECT_EQ(a.height, 11);
    EXPECT_EQ(a.x_offset, 0);
    EXPECT_EQ(a.y_offset, 11);
    EXPECT_EQ(a.advance, 12);
    for (int r = 0; r < 11; ++r)
        for (int c = 0; c < 11; ++c)
            EXPECT_EQ(a.coverage[r * 11 + c], (r == 0 || c == 10) ? 0 : 255) << r << "," << c;
}

TEST(TrueType, EmptyGlyphs) {
    const std::string bytes = test::build_font(sample_font());
    auto font = ttf::parse_truetype(bytes_of(bytes), 16);
    ASSERT_TRUE(font);
    const auto& space = glyph(*font, ' ');  // loca start == end
    EXPECT_EQ(space.height, 0);
    EXPECT_EQ(space.advance, 5);  // max(2, 16 / 3, 4)
    const auto& compound = glyph(*font, 'D');
    EXPECT_EQ(compound.height, 0);
    EXPECT_EQ(compound.advance, 2);  // no minimum
    auto small = ttf::parse_truetype(bytes_of(bytes), 6);
    // At 6 pixels, 6 / 3 is only 2, so the floor of 4 sets the space's advance.
    EXPECT_EQ(glyph(*small, ' ').advance, 4);
}

// The two points (0, 0) and (8, 8) trace a line out and back. Each sample gets one crossing up and
// one down, so its winding sums to zero: the box has a size but no coverage.
TEST(TrueType, TwoPointContourCancels) {
    const std::string bytes = test::build_font(sample_font());
    auto font = ttf::parse_truetype(bytes_of(bytes), 16);
    const auto& b = glyph(*font, 'B');
    EXPECT_GT(b.width * b.height, 0);
    for (std::uint8_t v : b.coverage) EXPECT_EQ(v, 0);
}

// With all four points off-curve, the contour bends through the midpoints between them: (0, 4),
// (4, 8), (8, 4) and (4, 0). It therefore still reaches 0 and 8 on each axis.
TEST(TrueType, OffCurveContourClosesThroughMidpoints) {
    const std::string bytes = test::build_font(sample_font());
    auto font = ttf::parse_truetype(bytes_of(bytes), 16);
    const auto& c = glyph(*font, 'C');
    // Four curves through the edge midpoints: a rounded diamond in 0..8.
    ASSERT_EQ(c.width, 9);
    ASSERT_EQ(c.height, 9);
    EXPECT_EQ(c.coverage[4 * 9 + 4], 255);  // the centre cell
    EXPECT_EQ(c.coverage[8 * 9 + 0], 0);    // the bottom-left corner is cut
}

// Z lies outside every segment, so it gets glyph 0. The 2..6 square gives width 6 - 2 + 1 = 5, x
// offset 2, and advance 9, the first entry of advances.
TEST(TrueType, UnmappedCharacterUsesGlyphZero) {
    const std::string bytes = test::build_font(sample_font());
    auto font = ttf::parse_truetype(bytes_of(bytes), 16);
    const auto& z = glyph(*font, 'Z');
    EXPECT_EQ(z.width, 5);  // the 2..6 square
    EXPECT_EQ(z.x_offset, 2);
    EXPECT_EQ(z.advance, 9);
}

// Read together, the cases give the rule. A Unicode subtable (platform 0) is taken wherever it
// stands, and platform 3 encoding 1 is taken over platform 1. Platform 3 encoding 0 never
// qualifies, and with no qualifying subtable the first one is used. Width 11 means A reached glyph
// 1; width 5 means glyph 0.
TEST(TrueType, CmapChoice) {
    CmapSubtable mac{1, 0, 4, {{65, 65, -64}}};   // A → the big square
    CmapSubtable win{3, 1, 4, {{65, 65, -65}}};   // A → glyph 0
    CmapSubtable uni{0, 3, 4, {{65, 65, -65}}};   // A → glyph 0
    CmapSubtable sym{3, 0, 4, {{65, 65, -65}}};   // A → glyph 0
    struct Case {
        const char* label;
        std::vector<CmapSubtable> subs;
        int width_of_a;
    };
    const Case cases[] = {
        {"platform 1 then 3/1 takes the second", {mac, win}, 5},
        {"only platform 1 takes it", {mac}, 11},
        {"Unicode first is used at once", {uni, mac}, 5},
        {"platform 1 then 3/0: none qualifies, the first", {mac, sym}, 11},
        {"platform 1, 3/0, Unicode: the Unicode one", {mac, sym, uni}, 5},
    };
    for (const Case& c : cases) {
        FontSpec f = sample_font();
        f.cmaps = c.subs;
        const std::string bytes = test::build_font(f);
        auto font = ttf::parse_truetype(bytes_of(bytes), 16);
        ASSERT_TRUE(font) << c.label;
        EXPECT_EQ(glyph(*font, 'A').width, c.width_of_a) << c.label;
    }
}

// A square reaching 30000 units is 30000 pixels at this size. The glyph is left without a bitmap
// but keeps glyph 1's advance of 12.
TEST(TrueType, OversizedGlyphIsEmptyWithItsAdvance) {
    FontSpec f = sample_font();
    f.glyphs[1] = square(0, 30000);
    const std::string bytes = test::build_font(f);
    auto font = ttf::parse_truetype(bytes_of(bytes), 16);
    const auto& a = glyph(*font, 'A');
    EXPECT_EQ(a.height, 0);
    EXPECT_TRUE(a.coverage.empty());
    EXPECT_EQ(a.advance, 12);
}

// The curve from (0, 0) with control (3, 6) to (6, 0) becomes six chained straight pieces. The
// third piece ends at t = 1/2, where 0.25 * (0, 0) + 0.5 * (3, 6) + 0.25 * (6, 0) = (3, 3).
TEST(Bezier, SixSegmentsFromStartToEnd) {
    std::vector<ttf::Segment> segs;
    ttf::subdivide_bezier({0, 0, true}, {3, 6, false}, {6, 0, true}, segs);
    ASSERT_EQ(segs.size(), 6u);
    EXPECT_EQ(segs.front().x0, 0.0);
    EXPECT_EQ(segs.front().y0, 0.0);
    EXPECT_EQ(segs.back().x1, 6.0);
    EXPECT_EQ(segs.back().y1, 0.0);
    for (std::size_t i = 1; i < segs.size(); ++i) {
        EXPECT_EQ(segs[i].x0, segs[i - 1].x1);
        EXPECT_EQ(segs[i].y0, segs[i - 1].y1);
    }
    EXPECT_DOUBLE_EQ(segs[2].x1, 3.0);  // B(1/2) = (3, 3)
    EXPECT_DOUBLE_EQ(segs[2].y1, 3.0);
}

// No segments gives a 0 by 0 glyph that keeps its advance. plain_rasterize needs at least one
// segment, so it cannot check this case.
TEST(Rasterize, NoSegments) {
    auto g = ttf::rasterize_segments({}, 7);
    EXPECT_EQ(g.width, 0);
    EXPECT_EQ(g.height, 0);
    EXPECT_EQ(g.advance, 7);
}

// The rasteriser as stated: every sample tested against every segment.
ttf::TrueTypeGlyph plain_rasterize(const std::vector<ttf::Segment>& segs, std::int32_t advance) {
    // Bounds start from the first segment's start point, so segs must not be empty.
    double min_x = segs[0].x0, max_x = min_x, min_y = segs[0].y0, max_y = min_y;
    for (const auto& s : segs) {
        min_x = std::min({min_x, s.x0, s.x1});
        max_x = std::max({max_x, s.x0, s.x1});
        min_y = std::min({min_y, s.y0, s.y1});
        max_y = std::max({max_y, s.y0, s.y1});
    }
    // The box runs from the floor of the minima to the ceil of the maxima, plus one more column
    // and row, and is at least 1 by 1. For example, x from 0.3 to 4.2 gives left 0, right 5 and
    // width 6.
    const int left = int(std::floor(min_x)), bottom = int(std::floor(min_y));
    const int right = int(std::ceil(max_x)), top = int(std::ceil(max_y));
    ttf::TrueTypeGlyph g;
    g.width = std::max(right - left + 1, 1);
    g.height = std::max(top + 1 - bottom, 1);
    g.x_offset = left;
    g.y_offset = top + 1;
    g.advance = advance;
    g.coverage.assign(std::size_t(g.width * g.height), 0);
    for (int r = 0; r < g.height; ++r)
        for (int j = 0; j < g.width; ++j) {
            int k = 0;
            for (int a = 0; a < 4; ++a)
                for (int b = 0; b < 4; ++b) {
                    // Sixteen samples per pixel, on a 4 by 4 grid at offsets 0.125, 0.375, 0.625
                    // and 0.875 from the pixel's lower left.
                    const double x = left + j + 0.125 + 0.25 * a, y = bottom + r + 0.125 + 0.25 * b;
                    int w = 0;
                    for (const auto& s : segs) {
                        // Nonzero winding: a segment counts when the sample's y lies in its
                        // half-open y range and the segment crosses that row to the right of the
                        // sample. It adds +1 going up and -1 going down. The half-open range
                        // counts a shared vertex once, and horizontal segments never count.
                        if (s.y0 <= y && y < s.y1 && (s.y1 - s.y0) * (x - s.x0) < (y - s.y0) * (s.x1 - s.x0)) ++w;
                        if (s.y1 <= y && y < s.y0 && (y - s.y0) * (s.x1 - s.x0) < (s.y1 - s.y0) * (x - s.x0)) --w;
                    }
                    if (w != 0) ++k;
                }
            // Coverage is the covered share of 16 samples, rounded to 0..255: 16 gives (4080 + 8)
            // / 16 = 255 and 8 gives 2048 / 16 = 128. Rows are stored from the top, hence height -
            // 1 - r.
            if (k > 0) g.coverage[std::size_t((g.height - 1 - r) * g.width + j)] = std::uint8_t((k * 255 + 8) / 16);
        }
    return g;
}

// 300 closed polygons of 3 to 11 random points in -6..14 come from a fixed seed, so a failing case
// repeats. Each must match the reference in size, offsets and every coverage value.
TEST(Rasterize, MatchesTheExhaustiveMethod) {
    std::mt19937_64 rng(3);
    std::uniform_real_distribution<double> coord(-6.0, 14.0);
    for (int i = 0; i < 300; ++i) {
        std::vector<ttf::Segment> segs;
        const int n = 3 + int(rng() % 9);
        std::vector<std::pair<double, double>> pts;
        for (int k = 0; k < n; ++k) {
            // Some points on exact sample rows and integer grid lines.
            double x = coord(rng), y = coord(rng);
            if (k % 3 == 0) y = std::floor(y) + 0.125;
            if (k % 4 == 1) x = std::floor(x);
            pts.push_back({x, y});
        }
        // Each point joins the next and the last joins the first, so each polygon is closed and
        // its winding is well defined.
        for (int k = 0; k < n; ++k)
            segs.push_back({pts[k].first, pts[k].second, pts[(k + 1) % n].first, pts[(k + 1) % n].second});
        const auto got = ttf::rasterize_segments(segs, 5);
        const auto want = plain_rasterize(segs, 5);
        ASSERT_EQ(got.width, want.width);
        ASSERT_EQ(got.height, want.height);
        ASSERT_EQ(got.x_offset, want.x_offset);
        ASSERT_EQ(got.y_offset, want.y_offset);
        ASSERT_EQ(got.coverage, want.coverage) << "case " << i;
    }
}

// At 18 pixels every printable character but the space has visible pixels. The space has none but
// advances at least 6.
TEST(DefaultFont, ParsesWithEveryVisibleGlyph) {
    auto font = ttf::parse_truetype(gui::default_font_data(), 18);
    ASSERT_TRUE(font);
    for (char c = 33; c <= 126; ++c) EXPECT_GT(glyph(*font, c).height, 0) << c;
    EXPECT_EQ(glyph(*font, ' ').height, 0);
    EXPECT_GE(glyph(*font, ' ').advance, 6);
}

// Random, truncated and mutated fonts: whatever the bytes, parsing stays
// inside them (the sanitizer jobs run this) and a font that comes out has 95
// glyphs with consistent sizes.
TEST(TrueTypeFuzz, RandomTruncatedAndMutated) {
    // A fixed seed makes every run feed the same inputs.
    std::mt19937_64 rng(2024);
    const std::string synthetic = test::build_font(sample_font());
    const auto dejavu = gui::default_font_data();
    const std::string real(reinterpret_cast<const char*>(dejavu.data()), dejavu.size());
    // Rejection passes. A font that comes out must have 95 non-null glyphs, each with exactly
    // width times height coverage bytes.
    auto check = [](const std::string& bytes, std::int32_t px) {
        auto font = ttf::parse_truetype(bytes_of(bytes), px);
        if (!font) return;
        ASSERT_EQ(font->glyphs.size(), 95u);
        for (const auto& g : font->glyphs) {
            ASSERT_TRUE(g);
            ASSERT_EQ(g->coverage.size(), std::size_t(g->width) * std::size_t(g->height));
        }
    };
    // 600 inputs: a quarter are random bytes up to 399 long, a quarter are cut copies of the
    // synthetic font, and the other half are copies with 1 to 8 bytes overwritten.
    for (int i = 0; i < 600; ++i) {
        std::string bytes;
        switch (i % 4) {
            case 0: {  // random bytes
                bytes.resize(rng() % 400);
                for (char& c : bytes) c = char(rng());
                break;
            }
            case 1:  // truncated
                bytes = synthetic.substr(0, rng() % synthetic.size());
                break;
            default: {  // mutated
                bytes = synthetic;
                const int flips = 1 + int(rng() % 8);
                for (int k = 0; k < flips; ++k) bytes[rng() % bytes.size()] = char(rng());
            }
        }
        // rng() % 40 - 4 gives pixel sizes from -4 to 35, so zero and negative sizes are fed too.
        check(bytes, std::int32_t(rng() % 40) - 4);
    }
    for (int i = 0; i < 6; ++i) {  // the real font, mutated in its tables
        std::string bytes = real;
        // Forty random bytes land within the first 4096. For i equal to 0 and 3 the result is also
        // cut to a random length.
        for (int k = 0; k < 40; ++k) bytes[rng() % 4096] = char(rng());
        if (i % 3 == 0) bytes.resize(rng() % bytes.size());
        check(bytes, 9);
    }
}

}  // namespace
}  // namespace orlith
