// Reads a TrueType font from memory and rasterises, once, the glyphs of the
// printable ASCII characters (32 to 126) at one pixel size into coverage
// bitmaps. Supports the table directory, head, hhea, hmtx, loca, glyf and a
// format-4 cmap, with simple glyphs of quadratic curves. The input is
// untrusted: whatever it holds, reads stay inside it; input that cannot be
// used yields no font, and a glyph that cannot be used an empty glyph.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace orlith::ttf {

// An outline point scaled to pixels (y upward).
struct Point {
    double x = 0.0;
    double y = 0.0;
    bool on_curve = false;
};

// One straight edge of a flattened outline, in pixels, y upward.
struct Segment {
    double x0 = 0.0, y0 = 0.0, x1 = 0.0, y1 = 0.0;
};

struct TrueTypeGlyph {
    std::vector<std::uint8_t> coverage;  // width × height, row-major, top row first
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t x_offset = 0;  // pen to the bitmap's left column
    std::int32_t y_offset = 0;  // baseline up to the bitmap's top edge
    std::int32_t advance = 0;
};

// A font rasterised at one size: slot k holds the character 32 + k.
struct TrueTypeFont {
    std::vector<std::optional<TrueTypeGlyph>> glyphs;
    std::int32_t pixel_size = 0;
    std::uint16_t units_per_em = 0;
    std::int16_t ascent = 0;
    std::int16_t descent = 0;
    std::int16_t line_gap = 0;
};

// A big-endian cursor over the font bytes. A read with too few bytes left
// gives none and leaves the position; a skip is clamped to the data.
class Reader {
public:
    explicit Reader(std::span<const std::uint8_t> data) : data_(data) {}
    std::optional<std::uint16_t> read_u16();
    std::optional<std::int16_t> read_i16();
    std::optional<std::uint32_t> read_u32();
    std::optional<std::uint8_t> read_u8();
    void seek(std::uint64_t position) { pos_ = position; }
    void skip(std::uint64_t count) { pos_ = pos_ + count > data_.size() || pos_ + count < pos_ ? data_.size() : pos_ + count; }
    std::uint64_t position() const { return pos_; }
    std::uint64_t size() const { return data_.size(); }

private:
    bool has(std::uint64_t count) const { return pos_ <= data_.size() && data_.size() - pos_ >= count; }
    std::span<const std::uint8_t> data_;
    std::uint64_t pos_ = 0;
};

// The largest pixel size a font is rasterised at; above it no font.
inline constexpr std::int32_t kMaxPixelSize = 4096;

std::optional<TrueTypeFont> parse_truetype(std::span<const std::uint8_t> data, std::int32_t pixel_size);

// Appends the quadratic curve p0, p1, p2 cut into exactly 6 straight segments.
void subdivide_bezier(Point p0, Point p1, Point p2, std::vector<Segment>& segments);

// Coverage of the filled outline (non-zero winding, 16 samples per pixel).
// `max_side` limits the bitmap: a larger glyph, or one whose cells times
// segments exceed 2^28, comes out empty with its advance.
TrueTypeGlyph rasterize_segments(const std::vector<Segment>& segments, std::int32_t advance,
                                 std::int64_t max_side = INT64_MAX);

}  // namespace orlith::ttf
