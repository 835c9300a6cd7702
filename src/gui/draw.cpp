/*
 * Draws filled, stroked, antialiased and gradient shapes into a caller's 32-bit pixel buffer. Each
 * public entry point wraps the buffer in a Canvas, which is empty when the buffer is too short,
 * and then does nothing. Bounds are computed in 128-bit Wide arithmetic and cut to the visible
 * area with clip_range before any pixel is touched, so coordinates near the 64-bit limits cannot
 * overflow or reach outside the buffer. Antialiased shapes get a coverage from edge_weight, scale
 * it by the colour's alpha and pass it to blend. Rounded rectangles also serve as the layers of
 * draw_shadow.
 */
#include "gui/draw.h"

#include <algorithm>
#include <cmath>

#include "gui/canvas.h"

namespace orlith::gui {
namespace {

// Exact only up to 2^53; larger magnitudes round to the nearest double, which only feeds the
// floating-point coverage math.
double to_double(Wide v) { return static_cast<double>(v); }

// Stores `colour` in the columns [lo, hi) of one row.
void fill_run(std::uint32_t* row, Span1 cols, std::uint32_t colour) {
    // Callers pass a column range already clipped to the row, so there is no bounds check here.
    std::fill(row + cols.lo, row + cols.hi, colour);
}

// Blends `colour` with one weight over the columns [lo, hi) of one row.
void blend_run(std::uint32_t* row, Span1 cols, std::uint32_t colour, double weight) {
    // Written as a negated test so that a NaN weight also leaves the row unchanged.
    if (!(weight > 0.0)) return;
    // Full weight gives the same opaque colour that blend would store in each pixel, written with
    // one fill instead.
    if (weight >= 1.0) {
        fill_run(row, cols, 0xFF000000u | (colour & 0x00FFFFFFu));
        return;
    }
    for (std::int64_t x = cols.lo; x < cols.hi; ++x) blend(row[x], colour, weight);
}

// The weight of a pixel at squared distance d2 from a round edge of radius r.
inline double edge_weight(double d2, double r, double inner, double outer, double a) {
    // Inner and outer are (r − 0.5)² and (r + 0.5)². Coverage falls linearly across the one-pixel
    // band between them. For example, r = 3 and d2 = 9 gives 3.5 − 3 = 0.5, times a.
    if (d2 <= inner) return a;
    if (d2 < outer) return std::clamp(r + 0.5 - std::sqrt(d2), 0.0, 1.0) * a;
    return 0.0;
}

// floor(sqrt(v)) exactly.
UWide isqrt(UWide v) {
    // The double estimate can be off once v exceeds 2^53. The two loops step it down, then up, to
    // the exact floor. For example, v = 10 starts at 3: 9 ≤ 10 and 16 > 10, so the result stays 3.
    UWide m = static_cast<UWide>(std::sqrt(static_cast<double>(v)));
    while (m > 0 && m * m > v) --m;
    while ((m + 1) * (m + 1) <= v) ++m;
    return m;
}

}  // namespace

// Fills the whole span with no width or height check and no blending, so the alpha byte is stored
// as given.
void clear(Pixels pixels, std::uint32_t colour) { std::fill(pixels.begin(), pixels.end(), colour); }

void draw_rect(Pixels pixels, std::uint64_t width, std::uint64_t height, std::int64_t x, std::int64_t y,
               std::int64_t w, std::int64_t h, std::uint32_t colour) {
    Canvas c(pixels, width, height);
    if (c.empty() || w <= 0 || h <= 0) return;
    // The end is formed in Wide, so x near INT64_MAX plus w cannot overflow; a range that lies
    // fully off-canvas clips to empty.
    Span1 cols = clip_range(x, Wide{x} + w, c.width);
    Span1 rows = clip_range(y, Wide{y} + h, c.height);
    if (cols.empty()) return;
    for (std::int64_t r = rows.lo; r < rows.hi; ++r) fill_run(c.row(r), cols, colour);
}

// Hard-edged line: each point stores the colour unblended, alpha byte included.
static void stroke_line(const Canvas& c, std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1,
                 std::uint32_t colour) {
    if (c.empty()) return;
    // The walk moves one step along its major axis at every point; the
    // minor coordinate at major offset k is floor((2·k·minor + major) /
    // (2·major)), which lets the visible part be drawn without walking the
    // rest. Offsets count from (x0, y0) toward (x1, y1).
    const UWide dx = x1 > x0 ? static_cast<UWide>(Wide{x1} - x0) : static_cast<UWide>(Wide{x0} - x1);
    const UWide dy = y1 > y0 ? static_cast<UWide>(Wide{y1} - y0) : static_cast<UWide>(Wide{y0} - y1);
    const int sx = x1 > x0 ? 1 : -1;
    const int sy = y1 > y0 ? 1 : -1;
    // When dx equals dy (a diagonal), x is taken as the major axis.
    const bool x_major = dx >= dy;
    const UWide major = x_major ? dx : dy;
    const UWide minor = x_major ? dy : dx;
    const Wide major_start = x_major ? x0 : y0;
    const Wide minor_start = x_major ? y0 : x0;
    const int major_step = x_major ? sx : sy;
    const int minor_step = x_major ? sy : sx;
    const Wide major_limit = x_major ? c.width : c.height;
    const Wide minor_limit = x_major ? c.height : c.width;

    // Offsets k in [0, major] whose major coordinate lies inside.
    Wide k_lo, k_hi;  // inclusive
    // Stepping forward, p = start + k must satisfy 0 ≤ p < limit. Stepping backward, p = start −
    // k. Example: x0 = −5 to x1 = 10 on width 8 gives k in [5, 12], that is, columns 0 to 7.
    if (major_step > 0) {
        k_lo = std::max<Wide>(0, -major_start);
        k_hi = std::min<Wide>(static_cast<Wide>(major), major_limit - 1 - major_start);
    } else {
        k_lo = std::max<Wide>(0, major_start - (major_limit - 1));
        k_hi = std::min<Wide>(static_cast<Wide>(major), major_start);
    }
    // Only the visible major-axis offsets are walked, so a line with endpoints far off-canvas
    // costs at most one canvas side of steps.
    for (Wide k = k_lo; k <= k_hi; ++k) {
        UWide off = 0;
        // major is 0 only when both endpoints coincide; then k is 0 and the single point has no
        // minor offset.
        if (major != 0) {
            // k ≤ major < 2^64 and minor < 2^64, so the product fits in 128 unsigned bits.
            const UWide q = static_cast<UWide>(k) * minor;
            // Rounds k·minor/major to nearest, with halves going up. For example, minor 1, major
            // 2, k 1: the quotient is 0 and the doubled remainder 2 ≥ 2, so the offset is 1.
            off = q / major + (2 * (q % major) >= major ? 1 : 0);
        }
        const Wide m = minor_start + (minor_step > 0 ? static_cast<Wide>(off) : -static_cast<Wide>(off));
        // A point whose minor coordinate is off-canvas is skipped; later points may still come
        // back into view.
        if (m < 0 || m >= minor_limit) continue;
        const Wide p = major_start + (major_step > 0 ? k : -k);
        // Both coordinates were checked against the canvas above, so these narrowings cannot lose
        // bits.
        const std::int64_t px = static_cast<std::int64_t>(x_major ? p : m);
        const std::int64_t py = static_cast<std::int64_t>(x_major ? m : p);
        c.row(py)[px] = colour;
    }
}

void draw_line(Pixels pixels, std::uint64_t width, std::uint64_t height, std::int64_t x0, std::int64_t y0,
               std::int64_t x1, std::int64_t y1, std::uint32_t colour) {
    // The temporary Canvas may be empty; stroke_line checks that itself.
    stroke_line(Canvas(pixels, width, height), x0, y0, x1, y1, colour);
}

void draw_circle(Pixels pixels, std::uint64_t width, std::uint64_t height, std::int64_t cx, std::int64_t cy,
                 std::int64_t radius, std::uint32_t colour) {
    Canvas c(pixels, width, height);
    if (c.empty() || radius < 0) return;
    // radius² is exact in 128 bits for any non-negative int64 radius.
    const UWide r2 = static_cast<UWide>(radius) * static_cast<UWide>(radius);
    Span1 rows = clip_range(Wide{cy} - radius, Wide{cy} + radius + 1, c.height);
    for (std::int64_t y = rows.lo; y < rows.hi; ++y) {
        const Wide j = Wide{y} - cy;
        // j2 holds |j|, so j2 * j2 below is j², which is at most r2 because rows lie within radius
        // of cy.
        const UWide j2 = static_cast<UWide>(j < 0 ? -j : j);
        // The half-width of the row is floor(√(r² − j²)). For example, radius 5 and j = 3 give 4,
        // so columns cx − 4 to cx + 4 are filled.
        const Wide half = static_cast<Wide>(isqrt(r2 - j2 * j2));
        Span1 cols = clip_range(Wide{cx} - half, Wide{cx} + half + 1, c.width);
        if (!cols.empty()) fill_run(c.row(y), cols, colour);
    }
}

void draw_circle_aa(Pixels pixels, std::uint64_t width, std::uint64_t height, std::int64_t cx,
                    std::int64_t cy, std::int64_t radius, std::uint32_t colour) {
    Canvas c(pixels, width, height);
    if (c.empty() || radius < 0) return;
    if (radius == 0) {
        // A zero radius stores one unblended pixel, alpha byte included.
        if (cx >= 0 && cx < c.width && cy >= 0 && cy < c.height) c.row(cy)[cx] = colour;
        return;
    }
    if (alpha_of(colour) == 0) return;
    const double r = static_cast<double>(radius);
    const double inner = std::max(r - 0.5, 0.0) * std::max(r - 0.5, 0.0);
    const double outer = (r + 0.5) * (r + 0.5);
    const double a = alpha_of(colour) / 255.0;
    // One extra pixel on each side covers the partial band out to r + 0.5; the end is exclusive,
    // hence +2.
    Span1 rows = clip_range(Wide{cy} - radius - 1, Wide{cy} + radius + 2, c.height);
    Span1 cols = clip_range(Wide{cx} - radius - 1, Wide{cx} + radius + 2, c.width);
    if (cols.empty()) return;
    const double cxd = static_cast<double>(cx);
    const double cyd = static_cast<double>(cy);
    for (std::int64_t y = rows.lo; y < rows.hi; ++y) {
        const double dy = static_cast<double>(y) - cyd;
        const double dy2 = dy * dy;
        std::uint32_t* row = c.row(y);
        for (std::int64_t x = cols.lo; x < cols.hi; ++x) {
            const double dx = static_cast<double>(x) - cxd;
            // Samples are taken at integer pixel coordinates relative to the centre, with no
            // half-pixel offset.
            blend(row[x], colour, edge_weight(dx * dx + dy2, r, inner, outer, a));
        }
    }
}

void draw_capsule_aa(Pixels pixels, std::uint64_t width, std::uint64_t height, std::int64_t x0,
                     std::int64_t y0, std::int64_t x1, std::int64_t y1, std::int64_t radius,
                     std::uint32_t colour) {
    Canvas c(pixels, width, height);
    if (c.empty() || radius < 0) return;
    if (radius == 0) {
        // A zero radius falls back to the hard one-pixel line, which stores the colour unblended.
        stroke_line(c, x0, y0, x1, y1, colour);
        return;
    }
    if (alpha_of(colour) == 0) return;
    // The difference is exact in Wide and only rounded when converted to double.
    const double dx = to_double(Wide{x1} - x0);
    const double dy = to_double(Wide{y1} - y0);
    const double l2 = dx * dx + dy * dy;
    const double r = static_cast<double>(radius);
    const double inner = std::max(r - 0.5, 0.0) * std::max(r - 0.5, 0.0);
    const double outer = (r + 0.5) * (r + 0.5);
    const double a = alpha_of(colour) / 255.0;
    Span1 rows = clip_range(Wide{std::min(y0, y1)} - radius - 1, Wide{std::max(y0, y1)} + radius + 2, c.height);
    Span1 cols = clip_range(Wide{std::min(x0, x1)} - radius - 1, Wide{std::max(x0, x1)} + radius + 2, c.width);
    if (cols.empty()) return;
    const double x0d = static_cast<double>(x0);
    const double y0d = static_cast<double>(y0);
    for (std::int64_t y = rows.lo; y < rows.hi; ++y) {
        const double py = static_cast<double>(y) - y0d;
        std::uint32_t* row = c.row(y);
        // Only the columns near the part of the segment within r + 0.5 rows
        // of this one can pass the distance test; the bound is widened by
        // two pixels against rounding, so the result is the full scan's.
        Span1 span = cols;
        // Horizontal segments (dy = 0) and near-point segments are scanned over the whole clipped
        // width.
        if (l2 > 0.0001 && dy != 0.0) {
            // ta and tb are the segment parameters where y lies r + 0.5 above and below this row,
            // clamped to the segment's ends.
            const double ta = std::clamp((py - (r + 0.5)) / dy, 0.0, 1.0);
            const double tb = std::clamp((py + (r + 0.5)) / dy, 0.0, 1.0);
            const double xa = x0d + ta * dx, xb = x0d + tb * dx;
            const double lo = std::floor(std::min(xa, xb) - r - 2.5);
            const double hi = std::ceil(std::max(xa, xb) + r + 2.5) + 1.0;
            // The narrowed bounds may only shrink the clipped range, never widen it, and lo is
            // kept at or below hi.
            if (lo > static_cast<double>(span.lo)) span.lo = std::min(span.hi, saturate_i64(lo));
            if (hi < static_cast<double>(span.hi)) span.hi = std::max(span.lo, saturate_i64(hi));
        }
        for (std::int64_t x = span.lo; x < span.hi; ++x) {
            const double px = static_cast<double>(x) - x0d;
            double d2;
            // A near-zero-length segment is treated as a disc around (x0, y0).
            if (l2 <= 0.0001) {
                d2 = px * px + py * py;
            } else {
                // Clamping the projection to [0, 1] measures distance to the nearest end beyond
                // the segment, which rounds the caps. Example: segment (0,0)–(10,0) and pixel
                // (12,3) give t = 1 and d2 = 4 + 9 = 13.
                const double t = std::clamp((px * dx + py * dy) / l2, 0.0, 1.0);
                const double ex = px - t * dx;
                const double ey = py - t * dy;
                d2 = ex * ex + ey * ey;
            }
            blend(row[x], colour, edge_weight(d2, r, inner, outer, a));
        }
    }
}

std::int64_t line_thickness_radius(std::int64_t thickness) {
    // Thicknesses 1 and 2 both give radius 1, and 5 gives (5 + 1) / 2 = 3. The sum is done in Wide
    // so INT64_MAX does not overflow.
    return thickness < 2 ? 1 : static_cast<std::int64_t>((Wide{thickness} + 1) / 2);
}

void draw_line_aa(Pixels pixels, std::uint64_t width, std::uint64_t height, std::int64_t x0, std::int64_t y0,
                  std::int64_t x1, std::int64_t y1, std::int64_t thickness, std::uint32_t colour) {
    draw_capsule_aa(pixels, width, height, x0, y0, x1, y1, line_thickness_radius(thickness), colour);
}

static void rounded_rect(const Canvas& c, Wide x, Wide y, Wide w, Wide h, Wide radius, std::uint32_t colour) {
    if (c.empty() || w <= 0 || h <= 0) return;
    Wide t = radius >= 1 ? radius : 0;
    // The corner radius is capped at half of each side so opposite corners never overlap. For
    // example, w = 10, h = 4 and radius 8 give 2.
    t = std::min({t, w / 2, h / 2});
    Span1 cols = clip_range(x, x + w, c.width);
    Span1 rows = clip_range(y, y + h, c.height);
    if (cols.empty() || rows.empty()) return;
    // Without rounding, the rectangle is filled hard and the colour is stored unblended, alpha
    // byte included.
    if (t == 0) {
        for (std::int64_t r = rows.lo; r < rows.hi; ++r) fill_run(c.row(r), cols, colour);
        return;
    }
    if (alpha_of(colour) == 0) return;
    const double a = alpha_of(colour) / 255.0;
    const double td = to_double(t);
    const double inner = std::max(td - 0.5, 0.0) * std::max(td - 0.5, 0.0);
    const double outer = (td + 0.5) * (td + 0.5);
    // Rows in the middle band are covered across the full width; only rows above or below it
    // contain corners.
    const Wide band_top = y + t, band_bottom = y + h - t;  // middle band: [band_top, band_bottom)
    const Wide left_c = x + t, right_c = x + w - t;
    const double lcx = to_double(left_c), rcx = to_double(right_c);
    for (std::int64_t r = rows.lo; r < rows.hi; ++r) {
        std::uint32_t* row = c.row(r);
        if (r >= band_top && r < band_bottom) {
            blend_run(row, cols, colour, a);
            continue;
        }
        // The pixel centre (row + 0.5) is measured against the corner centre line of the band edge
        // it lies beyond.
        const double dy = static_cast<double>(r) + 0.5 - to_double(r < band_top ? band_top : band_bottom);
        const double dy2 = dy * dy;
        for (std::int64_t col = cols.lo; col < cols.hi; ++col) {
            if (col >= left_c && col < right_c) {
                // Between the two corner centres the edge row is fully covered. The run is blended
                // at once and col jumps to its end; narrow saturates right_c for the min.
                blend_run(row, {col, std::min<std::int64_t>(cols.hi, narrow(right_c))}, colour, a);
                col = std::min<std::int64_t>(cols.hi, narrow(right_c)) - 1;
                continue;
            }
            // Example with t = 4 and x = 0: pixel (1,1) is at distance √12.5 ≈ 3.54 from (4,4), so
            // coverage is 4.5 − 3.54 ≈ 0.96.
            const double dx = static_cast<double>(col) + 0.5 - (col < left_c ? lcx : rcx);
            blend(row[col], colour, edge_weight(dx * dx + dy2, td, inner, outer, a));
        }
    }
}

void draw_rounded_rect(Pixels pixels, std::uint64_t width, std::uint64_t height, std::int64_t x,
                       std::int64_t y, std::int64_t w, std::int64_t h, std::int64_t radius,
                       std::uint32_t colour) {
    rounded_rect(Canvas(pixels, width, height), x, y, w, h, radius, colour);
}

static void rounded_rect_outline(const Canvas& c, Wide x, Wide y, Wide w, Wide h, Wide radius, Wide thickness,
                          std::uint32_t colour) {
    if (c.empty() || w <= 0 || h <= 0 || thickness <= 0 || alpha_of(colour) == 0) return;
    // The stroke width and the outer radius are both capped at half of each side.
    const Wide tc = std::min({thickness, w / 2, h / 2});
    const Wide rc = std::min({std::max<Wide>(radius, 0), w / 2, h / 2});
    // The inner radius is the outer radius less the stroke width, so the inner corners share
    // centres with the outer ones.
    const Wide ri = std::max<Wide>(rc - tc, 0);
    Span1 cols = clip_range(x, x + w, c.width);
    Span1 rows = clip_range(y, y + h, c.height);
    if (cols.empty() || rows.empty()) return;
    const double a = alpha_of(colour) / 255.0;
    const Wide ol = x + rc, orr = x + w - rc, ot = y + rc, ob = y + h - rc;
    const Wide il = x + tc + ri, ir = x + w - tc - ri, it = y + tc + ri, ib = y + h - tc - ri;
    // These are inclusive bounds of the hollow interior.
    const Wide in_left = x + tc, in_right = x + w - tc - 1, in_top = y + tc, in_bottom = y + h - tc - 1;
    const double rcd = to_double(rc), rid = to_double(ri);
    // Coverage of a rounded shape at a pixel beyond its corner centres in
    // both directions (col/row against the centres: sample = pixel + 0.5).
    auto corner = [](std::int64_t col, std::int64_t row, Wide l, Wide r, Wide t, Wide b, double rad,
                     bool& beyond) {
        const bool hx = col < l || col >= r;
        const bool hy = row < t || row >= b;
        beyond = hx && hy;
        // Pixels not in a corner region, in both directions, are fully inside the shape.
        if (!beyond) return 1.0;
        const double dx = static_cast<double>(col) + 0.5 - to_double(col < l ? l : r);
        const double dy = static_cast<double>(row) + 0.5 - to_double(row < t ? t : b);
        return std::clamp(rad + 0.5 - std::sqrt(dx * dx + dy * dy), 0.0, 1.0);
    };
    for (std::int64_t r = rows.lo; r < rows.hi; ++r) {
        std::uint32_t* row = c.row(r);
        const bool row_inside = r >= in_top && r <= in_bottom;
        // Such a row lies inside the hollow and clear of both the outer and inner corner rows.
        const bool plain_row = row_inside && !(r < ot || r >= ob) && !(r < it || r >= ib);
        if (plain_row) {
            // No corner reaches this row: the left and right bands are fully
            // covered, the inside not at all.
            Span1 lb = clip_range(x, in_left, c.width);
            Span1 rb = clip_range(in_right + 1, x + w, c.width);
            if (!lb.empty()) blend_run(row, lb, colour, a);
            if (!rb.empty()) blend_run(row, rb, colour, a);
            continue;
        }
        for (std::int64_t col = cols.lo; col < cols.hi; ++col) {
            bool beyond = false;
            const double s = corner(col, r, ol, orr, ot, ob, rcd, beyond);
            double u = 0.0;
            // Inside the hollow the inner shape's coverage is subtracted from the outer's, so an
            // interior pixel far from the corners gets 1 − 1 = 0 and is left unchanged.
            if (row_inside && col >= in_left && col <= in_right) u = corner(col, r, il, ir, it, ib, rid, beyond);
            blend(row[col], colour, std::clamp(s - u, 0.0, 1.0) * a);
        }
    }
}

void draw_rounded_rect_outline(Pixels pixels, std::uint64_t width, std::uint64_t height, std::int64_t x,
                               std::int64_t y, std::int64_t w, std::int64_t h, std::int64_t radius,
                               std::int64_t thickness, std::uint32_t colour) {
    rounded_rect_outline(Canvas(pixels, width, height), x, y, w, h, radius, thickness, colour);
}

void draw_gradient_rect(Pixels pixels, std::uint64_t width, std::uint64_t height, std::int64_t x,
                        std::int64_t y, std::int64_t w, std::int64_t h, std::uint32_t colour1,
                        std::uint32_t colour2, bool vertical) {
    Canvas c(pixels, width, height);
    if (c.empty() || w < 1 || h < 1) return;
    Span1 cols = clip_range(x, Wide{x} + w, c.width);
    Span1 rows = clip_range(y, Wide{y} + h, c.height);
    if (cols.empty()) return;
    auto channel = [](std::uint32_t colour, int shift) { return static_cast<double>((colour >> shift) & 0xFF); };
    auto paint = [&](std::uint32_t& pixel, double t) {
        t = std::clamp(t, 0.0, 1.0);
        std::uint32_t mixed = 0;
        for (int shift : {16, 8, 0}) {
            // Red, green and blue are mixed linearly and rounded. The alpha below is interpolated
            // the same way and used as the blend weight, so a transparent end fades out.
            const double v = std::round(t * channel(colour2, shift) + (1.0 - t) * channel(colour1, shift));
            mixed |= static_cast<std::uint32_t>(std::clamp(v, 0.0, 255.0)) << shift;
        }
        const double weight = (t * channel(colour2, 24) + (1.0 - t) * channel(colour1, 24)) / 255.0;
        blend(pixel, mixed, weight);
    };
    const double extent = static_cast<double>(vertical ? h : w);
    for (std::int64_t r = rows.lo; r < rows.hi; ++r) {
        std::uint32_t* row = c.row(r);
        for (std::int64_t col = cols.lo; col < cols.hi; ++col) {
            // The offset counts from the rectangle's own edge, not the clipped one, so a partly
            // off-screen gradient keeps its position. With w = 4, t runs 0, 0.25, 0.5, 0.75, so
            // colour2 is never reached exactly.
            const double along = to_double(vertical ? Wide{r} - y : Wide{col} - x);
            paint(row[col], along / extent);
        }
    }
}

static void shadow(const Canvas& c, Wide x, Wide y, Wide w, Wide h, Wide radius, Wide blur, std::uint32_t colour) {
    const std::uint32_t alpha = alpha_of(colour);
    if (c.empty() || w <= 0 || h <= 0 || blur <= 0 || alpha == 0) return;
    const double b = to_double(blur);
    // The shadow sits 0.4·blur lower than the shape.
    const Wide shifted = y + round_i64(0.4 * b);
    const double a = alpha / 255.0;
    struct Layer {
        Wide growth;
        double share;
    };
    // The layers grow by blur, 0.66·blur and 0.33·blur, with shares summing to 1. They are drawn
    // largest first, so the overlaps darken toward the shape.
    const Layer layers[] = {{blur, 0.45}, {round_i64(0.66 * b), 0.3}, {round_i64(0.33 * b), 0.25}};
    for (const Layer& layer : layers) {
        // Each layer's alpha is its share of 0.75 times the colour's alpha, kept at least 1 so no
        // layer drops out. For an opaque colour this gives 86, 57 and 48.
        const std::int64_t la = std::clamp<std::int64_t>(round_i64(layer.share * a * 0.75 * 255.0), 1, 255);
        const Wide half = layer.growth / 2;
        const std::uint32_t lc = (static_cast<std::uint32_t>(la) << 24) | (colour & 0x00FFFFFFu);
        // The layer grows by half its growth on the left and top and keeps its width plus growth,
        // so an odd growth reaches one pixel further right and down. The radius grows by half to
        // stay concentric.
        rounded_rect(c, x - half, shifted - half, w + layer.growth, h + layer.growth, radius + half, lc);
    }
}

void draw_shadow(Pixels pixels, std::uint64_t width, std::uint64_t height, std::int64_t x, std::int64_t y,
                 std::int64_t w, std::int64_t h, std::int64_t radius, std::int64_t blur,
                 std::uint32_t colour) {
    shadow(Canvas(pixels, width, height), x, y, w, h, radius, blur, colour);
}

}  // namespace orlith::gui
