// Text drawing and the fonts it draws with. Font ids: 0 the embedded
// TrueType font (at a pixel size derived from the active font size), 1 to 3
// the built-in 8 × 8 serif, mono and bold bitmap families, 4 and up the fonts
// loaded at run time; any other id draws with the sans bitmap table.
//
// The active font size and family are process-wide: every thread reads and
// sets the same two values. Loaded fonts and the embedded font's per-size
// cache are process-wide too and live as long as the process.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "gui/draw.h"
#include "gui/ttf/truetype.h"

namespace orlith::gui {

// 95 glyphs of 8 bytes for the characters 32 to 126 (layout of font8x8_tables.h).
using BitmapFont = std::array<std::uint8_t, 760>;

inline constexpr std::int64_t kDefaultFontSize = 18;

std::int64_t active_font_size();
void set_active_font_size(std::int64_t size);
std::int64_t active_font_family();
void set_active_font_family(std::int64_t id);

// Draws with the font of `active_font_family()`.
void draw_text(Pixels pixels, std::uint64_t width, std::uint64_t height, std::string_view text, std::int64_t x,
               std::int64_t y, std::int64_t scale, std::uint32_t colour);

// Draws UTF-8 text with its top-left corner (bitmap fonts) or its top line
// (TrueType fonts) at x, y. Scales below 2 draw at 1; loaded TrueType fonts
// keep the size they were loaded at. A line feed neither breaks the line nor
// moves the pen.
void draw_text_font(Pixels pixels, std::uint64_t width, std::uint64_t height, std::string_view text,
                    std::int64_t x, std::int64_t y, std::int64_t scale, std::int64_t font_id,
                    std::uint32_t colour);

// The 8 × 8 glyph of a printable character for a bitmap font id, row 0 in
// the least significant byte; 0 outside 32 to 126 and for a TrueType font.
std::uint64_t get_font_glyph(std::int64_t font_id, std::uint32_t code);

// Loads a TrueType font (rasterised at the active font size) or a bitmap
// font file; returns its id (4 and up) or -1, adding nothing.
std::int64_t load_font_from_file(std::string_view path);

// The bitmap font reader: exactly 760 bytes are taken as the table; UTF-8
// text with GLYPH, ENCODING, BITMAP and ENDCHAR lines changes the glyphs it
// names in a copy of the sans table; anything else gives none.
std::optional<BitmapFont> parse_font_data(std::span<const std::uint8_t> bytes);

// Draws text with a rasterised TrueType font; alpha is 0 to 1.
void render_truetype_text(Pixels pixels, std::uint64_t width, std::uint64_t height, const ttf::TrueTypeFont& font,
                          std::string_view text, std::int64_t x, std::int64_t y, double alpha, std::uint8_t red,
                          std::uint8_t green, std::uint8_t blue);

// The pixel size font 0 draws at for a scale, from the active font size.
std::int32_t default_font_pixel_size(std::int64_t scale);

}  // namespace orlith::gui
