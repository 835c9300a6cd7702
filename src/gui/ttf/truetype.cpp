/*
 * Parses a TrueType file and rasterises the glyphs of codes 32 to 126 into 8-bit coverage bitmaps
 * at one pixel size. parse_truetype reads the table directory, head, hhea and a format-4 cmap,
 * then per code maps the character to a glyph index, reads its metrics from hmtx and its byte
 * range from loca, decodes the simple glyph's points, flattens each contour into straight segments
 * and scan-converts them with 4 × 4 supersampling under the nonzero winding rule. Reader reads
 * big-endian and returns nothing past the end; most per-glyph reads fall back to a default rather
 * than failing the font.
 */
#include "gui/ttf/truetype.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace orlith::ttf {
namespace {

// Float to a 32-bit integer, saturating; NaN gives 0.
std::int32_t saturate_i32(double v) {
    if (std::isnan(v)) return 0;
    // 3e9 saturates to 2147483647 instead of being undefined in the cast below.
    if (v >= 2147483647.0) return std::numeric_limits<std::int32_t>::max();
    if (v <= -2147483648.0) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(v);
}

std::int32_t round_i32(double v) { return saturate_i32(std::round(v)); }

TrueTypeGlyph empty_glyph(std::int32_t x_offset, std::int32_t advance) {
    TrueTypeGlyph g;
    g.x_offset = x_offset;
    g.advance = advance;
    return g;
}

// The result is marked on-curve: it is the implied point between two off-curve points.
Point midpoint(const Point& a, const Point& b) { return {(a.x + b.x) / 2.0, (a.y + b.y) / 2.0, true}; }

// Flattens one closed contour (at least 2 points) into straight segments.
void flatten_contour(std::vector<Point> pts, std::vector<Segment>& out) {
    // The walk needs an on-curve start: an on-curve last point is moved to the front, otherwise
    // the implied midpoint of the two off-curve ends is inserted there.
    if (!pts.front().on_curve) {
        if (pts.back().on_curve) {
            Point last = pts.back();
            pts.pop_back();
            pts.insert(pts.begin(), last);
        } else {
            pts.insert(pts.begin(), midpoint(pts.front(), pts.back()));
        }
    }
    const std::size_t n = pts.size();
    std::size_t i = 0;
    // Indices wrap modulo n so the last step closes the contour back to pts[0]. For A on, B off, C
    // off, D on: A–B–mid(B, C) is one curve, mid(B, C)–C–D another, then the line D–A.
    while (i < n) {
        const Point p0 = pts[i % n];
        const Point p1 = pts[(i + 1) % n];
        if (p1.on_curve) {
            out.push_back({p0.x, p0.y, p1.x, p1.y});
            i += 1;
            continue;
        }
        const Point p2 = pts[(i + 2) % n];
        if (p2.on_curve) {
            subdivide_bezier(p0, p1, p2, out);
            i += 2;
        } else {
            const Point m = midpoint(p1, p2);
            subdivide_bezier(p0, p1, m, out);
            // Storing the implied point over p1 lets the next step start a new curve from it.
            pts[(i + 1) % n] = m;
            i += 1;
        }
    }
}

struct CharMap {
    // Parallel arrays with one entry per cmap segment.
    std::vector<std::uint16_t> end_code, start_code, id_range_offset;
    std::vector<std::int16_t> id_delta;
    // File position of the idRangeOffset array, needed because each of its offsets is relative to
    // that entry's own address.
    std::uint64_t range_offset_pos = 0;
};

struct Tables {
    // Offsets of the six tables the parser needs; 0 means not found.
    std::uint64_t cmap = 0, glyf = 0, head = 0, hhea = 0, hmtx = 0, loca = 0;
};

std::optional<std::uint16_t> u16_at(Reader& r, std::uint64_t pos) {
    r.seek(pos);
    return r.read_u16();
}

std::optional<std::int16_t> i16_at(Reader& r, std::uint64_t pos) {
    r.seek(pos);
    return r.read_i16();
}

std::optional<std::uint32_t> u32_at(Reader& r, std::uint64_t pos) {
    r.seek(pos);
    return r.read_u32();
}

std::optional<Tables> read_directory(Reader& r) {
    // The directory follows a 12-byte header whose table count sits at offset 4.
    if (r.size() < 12) return std::nullopt;
    auto count = u16_at(r, 4);
    if (!count) return std::nullopt;
    Tables t;
    for (std::uint64_t i = 0; i < *count; ++i) {
        // Each record is 16 bytes: tag, checksum, offset, length. A later record with the same tag
        // overrides an earlier one, and a truncated record fails the whole directory.
        r.seek(12 + 16 * i);
        auto tag = r.read_u32();
        auto checksum = r.read_u32();
        auto offset = r.read_u32();
        auto length = r.read_u32();
        if (!tag || !checksum || !offset || !length) return std::nullopt;
        switch (*tag) {
            case 0x636D6170: t.cmap = *offset; break;  // cmap
            case 0x676C7966: t.glyf = *offset; break;  // glyf
            case 0x68656164: t.head = *offset; break;  // head
            case 0x68686561: t.hhea = *offset; break;  // hhea
            case 0x686D7478: t.hmtx = *offset; break;  // hmtx
            case 0x6C6F6361: t.loca = *offset; break;  // loca
            default: break;
        }
    }
    // A table at offset 0 counts as missing.
    if (!t.cmap || !t.glyf || !t.head || !t.hhea || !t.hmtx || !t.loca) return std::nullopt;
    return t;
}

bool preferred_encoding(std::uint16_t platform, std::uint16_t encoding) {
    // Platform 0 is Unicode and platform 3 with encoding 1 is Windows Unicode BMP.
    return platform == 0 || (platform == 3 && encoding == 1);
}

std::optional<CharMap> read_cmap(Reader& r, std::uint64_t cmap) {
    r.seek(cmap);
    auto version = r.read_u16();
    auto tables = r.read_u16();
    if (!version || !tables || *tables == 0) return std::nullopt;
    auto platform = r.read_u16();
    auto encoding = r.read_u16();
    auto offset = r.read_u32();
    if (!platform || !encoding || !offset) return std::nullopt;
    // The first record is used unless it is not preferred; then the rest are scanned for the first
    // preferred one, and with none the first stays.
    std::uint32_t chosen = *offset;
    if (*tables > 1 && !preferred_encoding(*platform, *encoding)) {
        for (std::uint64_t i = 1; i < *tables; ++i) {
            auto p = r.read_u16();
            auto e = r.read_u16();
            auto o = r.read_u32();
            if (!p || !e || !o) return std::nullopt;
            if (preferred_encoding(*p, *e)) {
                chosen = *o;
                break;
            }
        }
    }
    r.seek(cmap + chosen);
    auto format = r.read_u16();
    // Only format 4 (segment mapping) is read; any other format fails the font.
    if (!format || *format != 4) return std::nullopt;
    auto length = r.read_u16();
    auto language = r.read_u16();
    auto seg_x2 = r.read_u16();
    if (!length || !language || !seg_x2) return std::nullopt;
    // The field holds twice the segment count.
    const std::size_t segs = *seg_x2 / 2;
    // Skips searchRange, entrySelector and rangeShift.
    r.skip(6);
    CharMap m;
    auto read_u16_array = [&](std::vector<std::uint16_t>& out) {
        out.resize(segs);
        for (auto& v : out) {
            auto x = r.read_u16();
            if (!x) return false;
            v = *x;
        }
        return true;
    };
    if (!read_u16_array(m.end_code)) return std::nullopt;
    // Skips the reserved pad between endCode and startCode.
    r.skip(2);
    if (!read_u16_array(m.start_code)) return std::nullopt;
    m.id_delta.resize(segs);
    for (auto& v : m.id_delta) {
        auto x = r.read_i16();
        if (!x) return std::nullopt;
        v = *x;
    }
    m.range_offset_pos = r.position();
    if (!read_u16_array(m.id_range_offset)) return std::nullopt;
    return m;
}

// Scans the segments in order; 0, the missing glyph, when none covers c.
std::uint32_t glyph_index(Reader& r, const CharMap& m, std::uint32_t c) {
    for (std::size_t i = 0; i < m.end_code.size(); ++i) {
        if (m.start_code[i] > c || c > m.end_code[i]) continue;
        // Adding the delta as unsigned and masking to 16 bits works modulo 65536: c = 65 with
        // delta −29 gives (65 + 65507) & 0xFFFF = 36.
        const std::uint32_t delta = static_cast<std::uint16_t>(m.id_delta[i]);
        if (m.id_range_offset[i] == 0) return (c + delta) & 0xFFFF;
        // The offset counts from idRangeOffset[i] itself, 2i bytes into the array, and each code
        // past the segment start adds one 2-byte entry.
        const std::uint64_t pos =
            m.range_offset_pos + 2 * i + m.id_range_offset[i] + 2 * std::uint64_t{c - m.start_code[i]};
        auto v = u16_at(r, pos);
        // A zero entry means missing and gets no delta.
        if (!v || *v == 0) return 0;
        return (*v + delta) & 0xFFFF;
    }
    return 0;
}

// Reads the coordinates of one axis: `short_bit` marks a one-byte value whose
// sign is `same_bit`; without it `same_bit` repeats the previous value.
void read_axis(Reader& r, const std::vector<std::uint8_t>& flags, int short_bit, int same_bit,
               std::vector<std::int64_t>& out) {
    // Values accumulate deltas from 0, so out holds absolute coordinates in font units; a delta
    // past the end of data counts as 0. A short positive 10 then a short negative 3 give 10 and 7.
    std::int64_t value = 0;
    out.resize(flags.size());
    for (std::size_t i = 0; i < flags.size(); ++i) {
        const std::uint8_t f = flags[i];
        if (f & (1 << short_bit)) {
            const std::int64_t d = r.read_u8().value_or(0);
            value += (f & (1 << same_bit)) ? d : -d;
        } else if (!(f & (1 << same_bit))) {
            value += r.read_i16().value_or(0);
        }
        out[i] = value;
    }
}

}  // namespace

std::optional<std::uint8_t> Reader::read_u8() {
    if (!has(1)) return std::nullopt;
    return data_[pos_++];
}

std::optional<std::uint16_t> Reader::read_u16() {
    if (!has(2)) return std::nullopt;
    // Big-endian, as in every TrueType table.
    std::uint16_t v = static_cast<std::uint16_t>((data_[pos_] << 8) | data_[pos_ + 1]);
    pos_ += 2;
    return v;
}

std::optional<std::int16_t> Reader::read_i16() {
    auto v = read_u16();
    if (!v) return std::nullopt;
    return static_cast<std::int16_t>(*v);
}

std::optional<std::uint32_t> Reader::read_u32() {
    if (!has(4)) return std::nullopt;
    std::uint32_t v = (std::uint32_t{data_[pos_]} << 24) | (std::uint32_t{data_[pos_ + 1]} << 16) |
                      (std::uint32_t{data_[pos_ + 2]} << 8) | data_[pos_ + 3];
    pos_ += 4;
    return v;
}

void subdivide_bezier(Point p0, Point p1, Point p2, std::vector<Segment>& segments) {
    double px = p0.x, py = p0.y;
    for (int k = 1; k <= 6; ++k) {
        double x = p2.x, y = p2.y;
        // The last point is p2 itself rather than the evaluated t = 1, so consecutive curves meet
        // exactly.
        if (k < 6) {
            const double t = k / 6.0;
            const double u = 1.0 - t;
            x = u * u * p0.x + 2.0 * u * t * p1.x + t * t * p2.x;
            y = u * u * p0.y + 2.0 * u * t * p1.y + t * t * p2.y;
        }
        segments.push_back({px, py, x, y});
        px = x;
        py = y;
    }
}

TrueTypeGlyph rasterize_segments(const std::vector<Segment>& segments, std::int32_t advance,
                                 std::int64_t max_side) {
    // An outline with no segments gives a blank glyph that still advances.
    if (segments.empty()) return empty_glyph(0, advance);
    double min_x = segments[0].x0, max_x = min_x, min_y = segments[0].y0, max_y = min_y;
    for (const Segment& s : segments) {
        min_x = std::min({min_x, s.x0, s.x1});
        max_x = std::max({max_x, s.x0, s.x1});
        min_y = std::min({min_y, s.y0, s.y1});
        max_y = std::max({max_y, s.y0, s.y1});
    }
    // The bounding box in whole pixels, y pointing up.
    const std::int64_t left = saturate_i32(std::floor(min_x));
    const std::int64_t bottom = saturate_i32(std::floor(min_y));
    const std::int64_t right = saturate_i32(std::ceil(max_x));
    const std::int64_t top = saturate_i32(std::ceil(max_y));
    // Columns left to right inclusive: a box from x 2.3 to 5.6 spans columns 2 to 6, so width 5.
    const std::int64_t width = std::max<std::int64_t>(right - left + 1, 1);
    const std::int64_t height = std::max<std::int64_t>(top + 1 - bottom, 1);
    // A bitmap wider or taller than max_side, or whose sampling work (area × segment count) passes
    // 2^28, gives a blank glyph instead.
    if (width > max_side || height > max_side) return empty_glyph(0, advance);
    if (static_cast<double>(width) * static_cast<double>(height) * static_cast<double>(segments.size()) >
        static_cast<double>(1 << 28))
        return empty_glyph(0, advance);

    TrueTypeGlyph g;
    g.width = static_cast<std::int32_t>(width);
    g.height = static_cast<std::int32_t>(height);
    g.x_offset = static_cast<std::int32_t>(left);
    // Rows from the baseline up to the bitmap's upper edge; the renderer puts the top row at
    // baseline − y_offset.
    g.y_offset = saturate_i32(static_cast<double>(top) + 1.0);
    g.advance = advance;
    g.coverage.assign(static_cast<std::size_t>(width * height), 0);

    // Inside-sample counts of one bitmap row; only the segments that span a
    // sample row can change its winding, so each row tests just those.
    std::vector<std::uint8_t> counts(static_cast<std::size_t>(width));
    std::vector<const Segment*> active;
    active.reserve(segments.size());
    for (std::int64_t r = 0; r < height; ++r) {
        std::fill(counts.begin(), counts.end(), 0);
        for (int b = 0; b < 4; ++b) {
            // Four sample rows per pixel row, at 1/8, 3/8, 5/8 and 7/8 of it.
            const double y = static_cast<double>(bottom + r) + 0.125 + 0.25 * b;
            active.clear();
            for (const Segment& s : segments) {
                // The half-open range counts a vertex shared by two edges once and leaves
                // horizontal edges out.
                if ((s.y0 <= y && y < s.y1) || (s.y1 <= y && y < s.y0)) active.push_back(&s);
            }
            if (active.empty()) continue;
            for (std::int64_t j = 0; j < width; ++j) {
                for (int a = 0; a < 4; ++a) {
                    const double x = static_cast<double>(left + j) + 0.125 + 0.25 * a;
                    int winding = 0;
                    for (const Segment* s : active) {
                        // Both tests ask whether the sample lies left of where the edge crosses y,
                        // i.e. whether a ray towards +x meets it; upward edges add 1, downward
                        // ones subtract 1, and any nonzero total is inside.
                        if (s->y0 <= y) {  // upward: y0 <= y < y1
                            if ((s->y1 - s->y0) * (x - s->x0) < (y - s->y0) * (s->x1 - s->x0)) ++winding;
                        } else {  // downward: y1 <= y < y0
                            if ((y - s->y0) * (s->x1 - s->x0) < (s->y1 - s->y0) * (x - s->x0)) --winding;
                        }
                    }
                    if (winding != 0) ++counts[static_cast<std::size_t>(j)];
                }
            }
        }
        // Rows are built bottom-up and stored top-down.
        std::uint8_t* out = g.coverage.data() + (height - 1 - r) * width;
        for (std::int64_t j = 0; j < width; ++j) {
            const unsigned k = counts[static_cast<std::size_t>(j)];
            // The 16 samples map to 0 to 255, rounded: 16 gives 255 and 8 gives (2040 + 8) / 16 =
            // 128.
            if (k > 0) out[j] = static_cast<std::uint8_t>((k * 255 + 8) / 16);
        }
    }
    return g;
}

std::optional<TrueTypeFont> parse_truetype(std::span<const std::uint8_t> data, std::int32_t pixel_size) {
    // Sizes above kMaxPixelSize are refused.
    if (pixel_size > kMaxPixelSize) return std::nullopt;
    Reader r(data);
    auto tables = read_directory(r);
    if (!tables) return std::nullopt;
    const Tables& t = *tables;

    // head must start at least 20 bytes before the end so unitsPerEm at head + 18 is inside;
    // indexToLocFormat at head + 50 relies on the reader's own bounds check.
    if (data.size() < 20 || t.head > data.size() - 20) return std::nullopt;
    auto upem = u16_at(r, t.head + 18);
    auto loc_format = i16_at(r, t.head + 50);
    if (!upem || !loc_format || *upem == 0) return std::nullopt;
    // A nonzero format means 32-bit loca offsets; zero means 16-bit offsets stored halved.
    const bool long_loca = *loc_format != 0;

    // hhea's ascent, descent, lineGap and numberOfHMetrics.
    auto ascent = i16_at(r, t.hhea + 4);
    auto descent = i16_at(r, t.hhea + 6);
    auto line_gap = i16_at(r, t.hhea + 8);
    auto metrics = u16_at(r, t.hhea + 34);
    if (!ascent || !descent || !line_gap || !metrics) return std::nullopt;

    auto cmap = read_cmap(r, t.cmap);
    if (!cmap) return std::nullopt;

    // Font units to pixels: 18 pixels at 2048 units per em scale by about 0.0088.
    const double scale = static_cast<double>(pixel_size) / static_cast<double>(*upem);
    // Largest bitmap side allowed: 18 pixels allow 4 × 18 + 64 = 136.
    const std::int64_t max_side = 4 * std::int64_t{std::max(pixel_size, 0)} + 64;
    const std::uint32_t n_metrics = *metrics;
    const std::uint16_t default_advance = *upem / 2;

    TrueTypeFont font;
    font.pixel_size = pixel_size;
    font.units_per_em = *upem;
    font.ascent = *ascent;
    font.descent = *descent;
    font.line_gap = *line_gap;
    font.glyphs.reserve(95);

    std::vector<std::uint8_t> flags;
    std::vector<std::int64_t> xs, ys;
    std::vector<Segment> segments;
    // One glyph per code is appended in order, so glyphs[ch − 32] is code ch.
    for (std::uint32_t c = 32; c <= 126; ++c) {
        const std::uint64_t g = glyph_index(r, *cmap, c);

        std::uint16_t advance = default_advance;
        std::int16_t bearing = 0;
        // Glyphs past the last full metric record share its advance; their side bearing comes from
        // the list that follows the full records.
        if (g < n_metrics) {
            auto a = u16_at(r, t.hmtx + 4 * g);
            auto b = i16_at(r, t.hmtx + 4 * g + 2);
            if (a && b) {
                advance = *a;
                bearing = *b;
            }
        } else {
            if (n_metrics > 0) advance = u16_at(r, t.hmtx + 4 * std::uint64_t{n_metrics} - 4).value_or(default_advance);
            bearing = i16_at(r, t.hmtx + 4 * std::uint64_t{n_metrics} + 2 * (g - n_metrics)).value_or(0);
        }
        const std::int32_t advance_px = round_i32(scale * advance);
        const std::int32_t bearing_px = round_i32(scale * bearing);
        // Glyphs with no outline data, such as the space, advance at least a third of the pixel
        // size and at least 4: 18 pixels and a rounded advance of 5 give 6.
        const std::int32_t min_advance = std::max({advance_px, pixel_size / 3, std::int32_t{4}});

        std::optional<std::uint64_t> start, end;
        if (long_loca) {
            auto s = u32_at(r, t.loca + 4 * g);
            auto e = u32_at(r, t.loca + 4 * g + 4);
            if (s && e) start = *s, end = *e;
        } else {
            auto s = u16_at(r, t.loca + 2 * g);
            auto e = u16_at(r, t.loca + 2 * g + 2);
            // Short offsets are stored halved, so they are doubled back to bytes.
            if (s && e) start = std::uint64_t{*s} * 2, end = std::uint64_t{*e} * 2;
        }
        const std::uint64_t at = t.glyf + start.value_or(0);
        // An empty or unreadable range, or fewer than 10 bytes left for the glyph header, gives a
        // blank glyph.
        if (!start || *start >= *end || at > data.size() || data.size() - at < 10) {
            font.glyphs.emplace_back(empty_glyph(bearing_px, min_advance));
            continue;
        }
        const std::int16_t contours = i16_at(r, at).value_or(0);
        // A count of zero, or a negative one as composite glyphs have, gives a blank glyph at the
        // plain advance.
        if (contours <= 0) {
            font.glyphs.emplace_back(empty_glyph(0, advance_px));
            continue;
        }

        // Skips the contour count and bounding box of the glyph header.
        r.seek(at + 10);
        std::vector<std::uint32_t> ends(static_cast<std::size_t>(contours));
        for (auto& e : ends) e = r.read_u16().value_or(0);
        // The point count comes from the last contour's end index; the instructions after it are
        // skipped.
        const std::size_t points = std::size_t{ends.back()} + 1;
        r.skip(r.read_u16().value_or(0));

        flags.clear();
        // Flag bit 3 repeats the flag as many times as the next byte says; an unreadable byte
        // still appends 0, so the loop ends after `points` flags.
        while (flags.size() < points) {
            const std::uint8_t f = r.read_u8().value_or(0);
            flags.push_back(f);
            if (f & 8) {
                if (auto repeat = r.read_u8()) {
                    for (unsigned k = 0; k < *repeat && flags.size() < points; ++k) flags.push_back(f);
                }
            }
        }
        // x uses short bit 1 and same bit 4; y uses bits 2 and 5.
        read_axis(r, flags, 1, 4, xs);
        read_axis(r, flags, 2, 5, ys);

        segments.clear();
        std::size_t first = 0;
        for (std::uint32_t e : ends) {
            // End indices that go backwards are skipped, and one past the last point is cut to it.
            if (e < first) continue;
            if (first >= points) break;  // a contour never runs past the last point
            const std::size_t last = std::min<std::size_t>(e, points - 1);
            // Contours of fewer than 2 points are dropped, since flatten_contour needs 2.
            if (last + 1 - first >= 2) {
                std::vector<Point> contour;
                contour.reserve(last + 1 - first);
                for (std::size_t k = first; k <= last; ++k) {
                    // Scaled to pixels with y up; flag bit 0 marks an on-curve point.
                    contour.push_back({scale * static_cast<double>(xs[k]), scale * static_cast<double>(ys[k]),
                                       (flags[k] & 1) != 0});
                }
                flatten_contour(std::move(contour), segments);
            }
            first = std::size_t{e} + 1;
        }
        font.glyphs.emplace_back(rasterize_segments(segments, advance_px, max_side));
    }
    return font;
}

}  // namespace orlith::ttf
