/*
 * Draws UTF-8 text into a caller-owned pixel buffer, either from an 8 × 8 bitmap table magnified
 * with smoothed edges or from a TrueType font whose glyphs are already rasterised to coverage
 * bitmaps, and keeps the process-wide font state. draw_text_font routes by font id: 0 takes the
 * embedded font from a per-size cache filled on first use, 4 and up look in an append-only
 * registry of loaded fonts, and the rest use the built-in tables. load_font_from_file tries the
 * TrueType parser, then the bitmap reader, and appends the result under an exclusive lock.
 */
#include "gui/text.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <map>
#include <memory>
#include <mutex>
#include <new>
#include <shared_mutex>
#include <string>
#include <variant>
#include <vector>

#include "gui/canvas.h"
#include "gui/default_font.h"
#include "gui/font8x8_tables.h"
#include "platform/fs.h"
#include "platform/utf8.h"

namespace orlith::gui {
namespace {

// Size and family are separate relaxed atomics: each is read and written alone, so a reader can
// see a new size together with an old family.
std::atomic<std::int64_t> g_font_size{kDefaultFontSize};
std::atomic<std::int64_t> g_font_family{0};

// One loaded font; entries are only ever appended.
using DynamicFontEntry = std::variant<BitmapFont, ttf::TrueTypeFont>;

// Slot i holds font id i + 4. Readers keep the shared lock for as long as they use an entry,
// because an append may reallocate the vector and move every entry.
struct DynamicFonts {
    std::shared_mutex lock;
    std::vector<DynamicFontEntry> entries;
};

// The embedded font per pixel size; a cached font is shared, never copied.
struct DefaultFonts {
    std::shared_mutex lock;
    std::optional<std::map<std::int32_t, std::shared_ptr<const ttf::TrueTypeFont>>> by_size;
};

// The registries outlive every thread that may still draw at exit, so they
// are never destroyed.
DynamicFonts& dynamic_fonts() {
    static DynamicFonts* fonts = new DynamicFonts();
    return *fonts;
}

DefaultFonts& default_fonts() {
    static DefaultFonts* fonts = new DefaultFonts();
    return *fonts;
}

BitmapFont builtin_table(std::int64_t id) {
    BitmapFont t;
    // Ids 1 and 2 pick serif and mono; every other id, 3 and negative ids included, starts from
    // the sans table.
    const std::uint8_t(*src)[8] = id == 1 ? kFont8x8Serif : id == 2 ? kFont8x8Mono : kFont8x8Sans;
    for (std::size_t g = 0; g < 95; ++g)
        for (std::size_t r = 0; r < 8; ++r) t[g * 8 + r] = src[g][r];
    // Id 3 emboldens sans by OR-ing each row with itself shifted one pixel right: 0b00011000
    // becomes 0b00011100.
    if (id == 3)
        for (auto& row : t) row = static_cast<std::uint8_t>(row | (row >> 1));
    return t;
}

// The table the bitmap path draws with for an id: a loaded bitmap font, or
// the built-in family (the sans table for any id without one).
BitmapFont bitmap_table(std::int64_t id) {
    if (id > 3) {
        DynamicFonts& fonts = dynamic_fonts();
        std::shared_lock guard(fonts.lock);
        // Font id 4 is slot 0; the id is above 3 here, so the subtraction cannot wrap.
        const std::uint64_t slot = static_cast<std::uint64_t>(id) - 4;
        if (slot < fonts.entries.size()) {
            // A loaded TrueType font in the slot gives an all-zero table, so the bitmap path draws
            // nothing for it; a slot past the end falls through to the sans table below.
            if (auto* table = std::get_if<BitmapFont>(&fonts.entries[slot])) return *table;
            BitmapFont blank{};
            return blank;
        }
    }
    return builtin_table(id);
}

// One glyph cell magnified s times: each output pixel samples the glyph's
// bits bilinearly at four points and maps the mean through a smoothstep.
void draw_cell(const Canvas& c, const std::uint8_t* glyph, Wide left, std::int64_t top, Wide s,
               std::uint32_t colour) {
    // The cell covers 8s × 8s pixels, clipped to the canvas; nothing is drawn if it lies fully
    // outside.
    const Wide size = 8 * s;
    const Span1 cols = clip_range(left, left + size, c.width);
    const Span1 rows = clip_range(top, Wide{top} + size, c.height);
    if (cols.empty() || rows.empty()) return;
    const double sd = static_cast<double>(s);
    // A quarter pixel in glyph units, so the four samples sit a quarter pixel either side of each
    // pixel centre on both axes.
    const double d = 0.25 / sd;
    const std::uint32_t alpha = alpha_of(colour);
    auto bit = [&](double row, double col) -> double {
        // Bits outside the 8 × 8 grid read as clear, so the glyph's border fades out instead of
        // reading past its 8 bytes.
        if (row < 0 || row > 7 || col < 0 || col > 7) return 0.0;
        return (glyph[static_cast<int>(row)] >> (7 - static_cast<int>(col))) & 1 ? 1.0 : 0.0;
    };
    auto sample = [&](double u, double r) {
        // Shifting by half a unit puts each bit's centre on integer coordinates, so the bilinear
        // weights fu and fr fall to 0 exactly on a bit centre.
        u -= 0.5;
        r -= 0.5;
        const double u0 = std::floor(u), r0 = std::floor(r);
        const double fu = u - u0, fr = r - r0;
        return (1 - fu) * (1 - fr) * bit(r0, u0) + fu * (1 - fr) * bit(r0, u0 + 1) +
               (1 - fu) * fr * bit(r0 + 1, u0) + fu * fr * bit(r0 + 1, u0 + 1);
    };
    for (std::int64_t py = rows.lo; py < rows.hi; ++py) {
        // The pixel centre in glyph units: with s = 2, the pixel row 3 below top maps to (3 + 0.5)
        // / 2 = 1.75.
        const double gy = (static_cast<double>(Wide{py} - top) + 0.5) / sd;
        std::uint32_t* row = c.row(py);
        for (std::int64_t px = cols.lo; px < cols.hi; ++px) {
            const double gx = (static_cast<double>(Wide{px} - left) + 0.5) / sd;
            const double cov = (sample(gx - d, gy - d) + sample(gx + d, gy - d) + sample(gx - d, gy + d) +
                                sample(gx + d, gy + d)) /
                               4.0;
            // Coverage of 0.2 or less is left untouched and 0.7 or more counts as full; between, t
            // = 2 × (cov − 0.2) runs from 0 to 1 through a smoothstep, so cov 0.45 gives t 0.5 and
            // e 0.5.
            if (cov <= 0.2) continue;
            double e = 1.0;
            if (cov < 0.7) {
                const double t = 2.0 * (cov - 0.2);
                e = t * t * (3.0 - 2.0 * t);
                if (e <= 0.01) continue;
            }
            // Only a fully covered pixel of an opaque colour is stored as is; every other case
            // blends, so both the edge weight and the colour's alpha apply.
            if (e >= 0.98 && alpha == 255) {
                row[px] = colour;
            } else {
                blend(row[px], colour, e * alpha / 255.0);
            }
        }
    }
}

void draw_bitmap_text(const Canvas& c, const BitmapFont& table, std::string_view text, std::int64_t x,
                      std::int64_t y, std::int64_t scale, std::uint32_t colour) {
    if (c.empty()) return;
    // Scales below 2, zero and negative ones included, draw at 1.
    const Wide s = scale >= 2 ? scale : 1;
    Wide pen = x;
    std::size_t pos = 0;
    while (pos < text.size()) {
        if (pen >= c.width) return;  // the pen only moves right
        const char32_t ch = utf8::decode(text, pos);
        if (ch == U'\n') continue;
        // Codes outside 32 to 126 draw nothing but still take a cell; cells ending at or left of
        // column 0 are skipped without sampling.
        if (ch >= 32 && ch <= 126 && pen + 8 * s > 0) {
            const std::uint8_t* glyph = table.data() + (ch - 32) * 8;
            bool any = false;
            // Blank glyphs such as the space skip the per-pixel sampling entirely.
            for (int r = 0; r < 8; ++r) any = any || glyph[r] != 0;
            if (any) draw_cell(c, glyph, pen, y, s, colour);
        }
        pen += 8 * s;
    }
}

// Returns the embedded font parsed at px. The parse runs outside the lock, so two threads asking
// for the same new size may both parse; the later store replaces the earlier, and each caller's
// shared_ptr keeps its own copy alive. A failed parse is not cached, so each later call for that
// size parses again and returns null.
std::shared_ptr<const ttf::TrueTypeFont> default_font_at(std::int32_t px) {
    DefaultFonts& fonts = default_fonts();
    {
        std::shared_lock guard(fonts.lock);
        if (fonts.by_size) {
            auto it = fonts.by_size->find(px);
            if (it != fonts.by_size->end()) return it->second;
        }
    }
    auto parsed = ttf::parse_truetype(default_font_data(), px);
    if (!parsed) return nullptr;
    auto font = std::make_shared<const ttf::TrueTypeFont>(std::move(*parsed));
    std::unique_lock guard(fonts.lock);
    if (!fonts.by_size) fonts.by_size.emplace();
    (*fonts.by_size)[px] = font;
    return font;
}

void render_truetype(const Canvas& c, const ttf::TrueTypeFont& font, std::string_view text, std::int64_t x,
                     std::int64_t y, double alpha, std::uint32_t rgb) {
    if (c.empty() || font.units_per_em == 0) return;
    // The baseline sits the ascent, converted from font units to pixels, below the top line:
    // ascent 800, pixel size 18 and 1000 units per em give y + round(14.4) = y + 14.
    const Wide baseline = Wide{y} + round_i64(static_cast<double>(font.ascent) * font.pixel_size /
                                              static_cast<double>(font.units_per_em));
    Wide pen = x;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const char32_t ch = utf8::decode(text, pos);
        // Unlike the bitmap path, codes outside 32 to 126 neither draw nor advance the pen.
        if (ch < 32 || ch > 126) continue;
        // Glyphs are stored in code order from 32, so ch − 32 finds the glyph of ch.
        const auto& slot = font.glyphs[ch - 32];
        if (!slot) {
            pen += font.pixel_size / 2;
            continue;
        }
        const ttf::TrueTypeGlyph& g = *slot;
        if (g.height > 0 && g.width > 0) {
            const Wide left = pen + g.x_offset;
            // y_offset counts rows from the baseline up to the bitmap's top edge, so subtracting
            // it gives the bitmap's first screen row.
            const Wide top = baseline - g.y_offset;
            const Span1 cols = clip_range(left, left + g.width, c.width);
            const Span1 rows = clip_range(top, top + g.height, c.height);
            if (!cols.empty()) {
                for (std::int64_t py = rows.lo; py < rows.hi; ++py) {
                    // Coverage is row-major with g.width bytes per row; after clipping, py − top
                    // and px − left are never negative.
                    const std::uint8_t* cov = g.coverage.data() + static_cast<std::size_t>(py - top) * g.width;
                    std::uint32_t* row = c.row(py);
                    for (std::int64_t px = cols.lo; px < cols.hi; ++px) {
                        const std::uint8_t v = cov[static_cast<std::size_t>(px - left)];
                        if (v != 0) blend(row[px], rgb, v / 255.0 * alpha);
                    }
                }
            }
        }
        pen += g.advance;
    }
}

// Each of the first 8 characters sets one bit, leftmost character in bit 7; '#', '*' and '1' set
// it and anything else leaves it clear, so "#.#" gives 0xA0. It always returns true.
bool set_pattern_row(std::string_view line, std::uint8_t& out) {
    std::uint8_t v = 0;
    for (std::size_t i = 0; i < 8 && i < line.size(); ++i) {
        const char ch = line[i];
        if (ch == '#' || ch == '*' || ch == '1') v |= static_cast<std::uint8_t>(0x80 >> i);
    }
    out = v;
    return true;
}

// An optional plus sign, then digits in `base`, the value at most `max`.
std::optional<std::uint64_t> parse_number(std::string_view s, int base, std::uint64_t max) {
    if (!s.empty() && s[0] == '+') s.remove_prefix(1);
    if (s.empty()) return std::nullopt;
    std::uint64_t v = 0;
    for (char ch : s) {
        int d;
        if (ch >= '0' && ch <= '9') d = ch - '0';
        else if (base == 16 && ch >= 'a' && ch <= 'f') d = ch - 'a' + 10;
        else if (base == 16 && ch >= 'A' && ch <= 'F') d = ch - 'A' + 10;
        else return std::nullopt;
        // Checking after every digit keeps v at most max before the next multiply, so with the
        // maxima used here (at most 2^32 − 1) the product cannot overflow; "+1F" in base 16 gives
        // 31, while "100" with max 0xFF fails at its third digit.
        v = v * static_cast<std::uint64_t>(base) + static_cast<std::uint64_t>(d);
        if (v > max) return std::nullopt;
    }
    return v;
}

// Splits off the first word of a trimmed line (up to Unicode white space).
std::string_view first_word(std::string_view line, std::string_view& rest) {
    std::size_t pos = 0;
    while (pos < line.size()) {
        std::size_t next = pos;
        // decode moves next past one code point, so pos only ever stops on a code point boundary.
        if (utf8::is_white_space(utf8::decode(line, next))) break;
        pos = next;
    }
    rest = utf8::trim(line.substr(pos));
    return line.substr(0, pos);
}

}  // namespace

std::int64_t active_font_size() { return g_font_size.load(std::memory_order_relaxed); }
void set_active_font_size(std::int64_t size) { g_font_size.store(size, std::memory_order_relaxed); }
std::int64_t active_font_family() { return g_font_family.load(std::memory_order_relaxed); }
void set_active_font_family(std::int64_t id) { g_font_family.store(id, std::memory_order_relaxed); }

std::int32_t default_font_pixel_size(std::int64_t scale) {
    const Wide s = scale >= 2 ? scale : 1;
    // The size is clamped to 10 to 120 pixels: active size 18 at scale 3 gives 54, at scale 0
    // gives 18, and size 50 at scale 4 gives 120.
    const Wide px = std::clamp<Wide>(Wide{active_font_size()} * s, 10, 120);
    return static_cast<std::int32_t>(px);
}

void draw_text(Pixels pixels, std::uint64_t width, std::uint64_t height, std::string_view text, std::int64_t x,
               std::int64_t y, std::int64_t scale, std::uint32_t colour) {
    draw_text_font(pixels, width, height, text, x, y, scale, active_font_family(), colour);
}

void draw_text_font(Pixels pixels, std::uint64_t width, std::uint64_t height, std::string_view text,
                    std::int64_t x, std::int64_t y, std::int64_t scale, std::int64_t font_id,
                    std::uint32_t colour) {
    const Canvas c(pixels, width, height);
    if (c.empty()) return;
    // Alpha from 0 to 1 for the TrueType path; the bitmap path reads it from colour itself.
    const double alpha = alpha_of(colour) / 255.0;
    if (font_id == 0) {
        // If the embedded font cannot be parsed at this size, the text still appears, in the sans
        // bitmap table.
        if (auto font = default_font_at(default_font_pixel_size(scale))) {
            render_truetype(c, *font, text, x, y, alpha, colour);
            return;
        }
        draw_bitmap_text(c, builtin_table(-1), text, x, y, scale, colour);
        return;
    }
    if (font_id > 3) {
        DynamicFonts& fonts = dynamic_fonts();
        // The shared lock is held while drawing so a concurrent load cannot move the entry; the
        // guard ends with this block, so bitmap_table below takes the lock afresh instead of
        // nesting it.
        std::shared_lock guard(fonts.lock);
        const std::uint64_t slot = static_cast<std::uint64_t>(font_id) - 4;
        if (slot < fonts.entries.size()) {
            if (auto* tt = std::get_if<ttf::TrueTypeFont>(&fonts.entries[slot])) {
                render_truetype(c, *tt, text, x, y, alpha, colour);
                return;
            }
        }
    }
    draw_bitmap_text(c, bitmap_table(font_id), text, x, y, scale, colour);
}

std::uint64_t get_font_glyph(std::int64_t font_id, std::uint32_t code) {
    if (code < 32 || code > 126) return 0;
    // bitmap_table returns a copy, so no registry lock is held while packing.
    const BitmapFont table = bitmap_table(font_id);
    std::uint64_t glyph = 0;
    // Row r goes to byte r, so row 0 lands in the least significant byte.
    for (int r = 0; r < 8; ++r) glyph |= std::uint64_t{table[(code - 32) * 8 + r]} << (8 * r);
    return glyph;
}

void render_truetype_text(Pixels pixels, std::uint64_t width, std::uint64_t height, const ttf::TrueTypeFont& font,
                          std::string_view text, std::int64_t x, std::int64_t y, double alpha, std::uint8_t red,
                          std::uint8_t green, std::uint8_t blue) {
    // The alpha byte is left 0; the opacity comes only from the alpha argument.
    const std::uint32_t rgb = (std::uint32_t{red} << 16) | (std::uint32_t{green} << 8) | blue;
    render_truetype(Canvas(pixels, width, height), font, text, x, y, alpha, rgb);
}

std::optional<BitmapFont> parse_font_data(std::span<const std::uint8_t> bytes) {
    BitmapFont table;
    // Exactly 760 bytes are taken as the raw table, even when they would also read as text.
    if (bytes.size() == table.size()) {
        std::copy(bytes.begin(), bytes.end(), table.begin());
        return table;
    }
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    if (!utf8::is_valid(text)) return std::nullopt;
    // Text starts from the sans glyphs; only the glyphs the file names are changed.
    table = builtin_table(0);
    std::uint32_t current = 0;  // 0: no current character
    bool bitmap_mode = false;
    int rows = 0;
    auto set_row = [&](std::uint8_t v) { table[(current - 32) * 8 + static_cast<std::size_t>(rows++)] = v; };
    std::size_t start = 0;
    // The `<=` also processes the text after the last line feed; start then passes the end and the
    // loop stops.
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        line = utf8::trim(line);
        if (line.empty() || line[0] == '#') continue;
        std::string_view rest;
        const std::string_view word = first_word(line, rest);
        // GLYPH n selects code n and starts its rows at once; ENCODING n only selects it, and rows
        // start at the next BITMAP line. A number outside 32 to 126 is ignored and leaves the
        // current code as it was.
        if (word == "GLYPH" || word == "ENCODING") {
            auto n = parse_number(rest, 10, 0xFFFFFFFFu);
            if (!n || *n < 32 || *n > 126) continue;
            current = static_cast<std::uint32_t>(*n);
            if (word == "GLYPH") {
                bitmap_mode = true;
                rows = 0;
            }
            continue;
        }
        if (word == "BITMAP") {
            bitmap_mode = true;
            rows = 0;
            continue;
        }
        if (word == "ENDCHAR") {
            bitmap_mode = false;
            current = 0;
            continue;
        }
        // Rows count only while a code is selected and bitmap mode is on, and a ninth row or
        // beyond is dropped; this also keeps set_row's index inside the 760-byte table.
        if (!bitmap_mode || !current || rows >= 8) continue;
        // A row containing '.' or '#' is read as a picture row; any other row as hex numbers.
        if (line.find('.') != std::string_view::npos || line.find('#') != std::string_view::npos) {
            std::uint8_t v = 0;
            set_pattern_row(line, v);
            set_row(v);
            continue;
        }
        // Each token, separated by spaces, tabs or commas and with an optional 0x, fills one row;
        // tokens that are not hex or exceed 0xFF are skipped without using a row. "0x3C, 66" gives
        // rows 0x3C and 0x66.
        std::size_t p = 0;
        while (p < line.size() && rows < 8) {
            while (p < line.size() && (line[p] == ' ' || line[p] == '\t' || line[p] == ',')) ++p;
            std::size_t q = p;
            while (q < line.size() && line[q] != ' ' && line[q] != '\t' && line[q] != ',') ++q;
            std::string_view token = line.substr(p, q - p);
            p = q;
            if (token.empty()) continue;
            if (token.size() >= 2 && token[0] == '0' && (token[1] == 'x' || token[1] == 'X')) token.remove_prefix(2);
            if (auto v = parse_number(token, 16, 0xFF)) set_row(static_cast<std::uint8_t>(*v));
        }
    }
    return table;
}

std::int64_t load_font_from_file(std::string_view path) {
    // A path with an embedded NUL is refused before it reaches the platform layer.
    if (path.find('\0') != std::string_view::npos) return -1;
    std::string bytes;
    try {
        auto read = platform::read_file(platform::path_from_utf8(path));
        if (!read) return -1;
        bytes = std::move(read).value();
    } catch (const std::bad_alloc&) {
        return -1;
    } catch (const std::length_error&) {
        return -1;
    }
    const std::span<const std::uint8_t> data(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    std::optional<DynamicFontEntry> entry;
    // TrueType is tried first, rasterised at the size active now; later size changes do not
    // re-rasterise it. Anything that fails that but is valid UTF-8 loads as a bitmap font, which
    // without glyph lines is a copy of sans.
    if (auto font = ttf::parse_truetype(data, static_cast<std::int32_t>(active_font_size()))) {
        entry.emplace(std::move(*font));
    } else if (auto table = parse_font_data(data)) {
        entry.emplace(*table);
    } else {
        return -1;
    }
    DynamicFonts& fonts = dynamic_fonts();
    std::unique_lock guard(fonts.lock);
    fonts.entries.push_back(std::move(*entry));
    // Slot index plus 4: the first font loaded gets id 4.
    return static_cast<std::int64_t>(fonts.entries.size() - 1) + 4;
}

}  // namespace orlith::gui
