/*
 * Checks the bitmap and TrueType text drawing by rendering into small buffers filled with an
 * opaque black background and comparing whole pixel vectors. Small helpers draw a string at a
 * chosen x, scale, font id and colour, write temporary font files, and put the process-wide font
 * size and family back after a test that changes them. The cases run from single glyphs and colour
 * blending, through size clamping, unknown ids and extreme coordinates, to the text font format,
 * loading fonts from files, and drawing while another thread loads fonts and changes settings.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "gui/default_font.h"
#include "gui/font8x8_tables.h"
#include "gui/text.h"
#include "pixel_buffer.h"

namespace orlith {
namespace {

using test::Buffer;
// Opaque black; every buffer starts filled with it, so any pixel that differs from kBg was drawn.
constexpr std::uint32_t kBg = 0xFF000000;
// Opaque white, the default colour of draw.
constexpr std::uint32_t kFg = 0xFFFFFFFF;

std::string read_bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Views the string's bytes as unsigned without copying; the span is valid only while s lives
// unchanged.
std::span<const std::uint8_t> bytes_of(const std::string& s) {
    return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

// Draws at row 2 with draw_text_font into a fresh w by h buffer, so tests compare complete pixel
// vectors that differ only in the text, x, scale, font id or colour given.
Buffer draw(std::string_view text, std::int64_t x, std::int64_t scale, std::int64_t font, std::uint32_t colour = kFg,
            std::uint64_t w = 64, std::uint64_t h = 40) {
    Buffer b(w, h, kBg);
    gui::draw_text_font(b.pixels(), w, h, text, x, 2, scale, font, colour);
    return b;
}

// Restores the process-wide font settings a test changes.
struct FontSettingsGuard {
    // Read when the guard is built, before the test changes anything, and written back by the
    // destructor, which also runs when a failed ASSERT returns from the test early.
    std::int64_t size = gui::active_font_size(), family = gui::active_font_family();
    ~FontSettingsGuard() {
        gui::set_active_font_size(size);
        gui::set_active_font_family(family);
    }
};

// Writes bytes to a file named after name in the temp directory, replacing one of the same name.
// The stream is a temporary, so the file is closed and flushed before the path is returned.
std::string temp_file(const std::string& name, const std::string& bytes) {
    const auto path = std::filesystem::temp_directory_path() / ("orlith_gui_test_" + name);
    std::ofstream(path, std::ios::binary) << bytes;
    return path.string();
}

// For each of the four built-in ids, a line feed draws nothing and takes no advance, so A, line
// feed, B gives exactly the pixels of AB.
TEST(Text, LineFeedNeitherBreaksNorMoves) {
    for (std::int64_t font : {0, 1, 2, 3}) {
        EXPECT_EQ(draw("A\nB", 0, 1, font).px, draw("AB", 0, 1, font).px) << font;
    }
}

// The two-byte sequence counts as one character. Bitmap font 1 advances 8 pixels for it, so A
// lands where x 8 puts it. Font 0, drawn with the TrueType default font, leaves A at x 0.
TEST(Text, NonAsciiAdvancesOnlyBitmapText) {
    EXPECT_EQ(draw("\xC3\xA9" "A", 0, 1, 1).px, draw("A", 8, 1, 1).px);
    EXPECT_EQ(draw("\xC3\xA9" "A", 0, 1, 0).px, draw("A", 0, 1, 0).px);
}

// Scales 0 and -7 draw like scale 1 for fonts 0 and 2. The scale 2 check shows the scale does
// change the output, so the equalities are not trivially true.
TEST(Text, ScalesBelowTwoDrawAtOne) {
    for (std::int64_t font : {0, 2}) {
        const auto one = draw("Hi", 0, 1, font).px;
        EXPECT_EQ(draw("Hi", 0, 0, font).px, one);
        EXPECT_EQ(draw("Hi", 0, -7, font).px, one);
        EXPECT_NE(draw("Hi", 0, 2, font).px, one);
    }
}

// Each case sets the active size and checks the pixel size used at scale 1. It then compares font
// 0's output with the default font parsed and rendered at that size. The pairs show the clamp: 4
// rises to 10, 18 stays, and 200 and INT64_MAX fall to 120.
TEST(Text, DefaultFontSizeIsClamped) {
    FontSettingsGuard guard;
    const std::pair<std::int64_t, std::int32_t> cases[] = {{4, 10}, {18, 18}, {200, 120}, {INT64_MAX, 120}};
    for (auto [size, px] : cases) {
        gui::set_active_font_size(size);
        EXPECT_EQ(gui::default_font_pixel_size(1), px) << size;
        auto font = ttf::parse_truetype(gui::default_font_data(), px);
        ASSERT_TRUE(font);
        Buffer want(64, 40, kBg);
        gui::render_truetype_text(want.pixels(), 64, 40, *font, "Ag", 0, 2, 1.0, 255, 255, 255);
        EXPECT_EQ(draw("Ag", 0, 1, 0).px, want.px) << size;
    }
    gui::set_active_font_size(INT64_MAX);
    EXPECT_EQ(gui::default_font_pixel_size(INT64_MAX), 120);  // the product saturates
    // INT64_MIN times 3 still ends at the lower limit of 10 rather than wrapping.
    gui::set_active_font_size(INT64_MIN);
    EXPECT_EQ(gui::default_font_pixel_size(3), 10);
}

// Negative, huge and minimum ids all draw one fallback table, and the last check shows it is not
// font 1's.
TEST(Text, UnknownIdsUseTheSansTable) {
    const auto sans = draw("Tilde~1", 0, 1, -1).px;
    EXPECT_EQ(draw("Tilde~1", 0, 1, 1000000).px, sans);
    EXPECT_EQ(draw("Tilde~1", 0, 1, INT64_MIN).px, sans);
    EXPECT_NE(draw("Tilde~1", 0, 1, 1).px, sans);  // serif T, i, l, 1
}

// A glyph's eight rows are packed into one 64-bit value with row 0 in the low byte, which the
// loaded-font check further down relies on. Codes 31 and 127, outside the printable range, give 0.
// Font 2 shares font 0's A.
TEST(Text, GlyphLookup) {
    EXPECT_EQ(gui::get_font_glyph(0, '!'), 0x0018001818181818ull);
    EXPECT_EQ(gui::get_font_glyph(1, 'A'), 0x00E7427E4224183Cull);
    EXPECT_EQ(gui::get_font_glyph(2, '='), 0x000000007E007E00ull);
    // Bold: each row OR-ed with itself shifted right.
    EXPECT_EQ(gui::get_font_glyph(3, '!'), 0x001C001C1C1C1C1Cull);
    EXPECT_EQ(gui::get_font_glyph(1, 31), 0u);
    EXPECT_EQ(gui::get_font_glyph(1, 127), 0u);
    EXPECT_EQ(gui::get_font_glyph(2, 'A'), gui::get_font_glyph(0, 'A'));
}

TEST(Text, OpaqueAndTranslucentPixels) {
    // "!" at scale 1: its column 3 of row 0 is fully covered.
    Buffer opaque = draw("!", 0, 1, 1, 0xFF123456);
    EXPECT_EQ(opaque.at(3, 3), 0xFF123456u);
    Buffer half = draw("!", 0, 1, 1, 0x80FFFFFF);
    const std::uint32_t a = 129;  // floor(128/255 · 256 + 0.5)
    // White blended over black at weight 129 gives (255 * 129) >> 8 = 32895 >> 8 = 128, so each
    // channel should read 128 under an opaque alpha.
    const std::uint32_t v = (255 * a) >> 8;
    EXPECT_EQ(half.at(3, 3), 0xFF000000u | (v << 16) | (v << 8) | v);
}

// Drawings b and c only have to return with a huge scale and far-off x. Drawing d starts at
// INT64_MAX, and e draws at y INT64_MIN and INT64_MAX. All of these must leave every pixel
// untouched rather than wrap into the buffer.
TEST(Text, HugeScaleAndPositions) {
    Buffer b = draw("WWWW", -1000, INT64_MAX, 3, kFg, 8, 4);
    Buffer c = draw("W", INT64_MIN, INT64_MAX, 0, kFg, 8, 4);
    Buffer d = draw("Wide", INT64_MAX, 1, 1, kFg, 8, 4);
    EXPECT_TRUE(std::all_of(d.px.begin(), d.px.end(), [](std::uint32_t p) { return p == kBg; }));
    Buffer e(8, 4, kBg);
    gui::draw_text_font(e.pixels(), 8, 4, "A", 0, INT64_MIN, 2, 2, kFg);
    gui::draw_text_font(e.pixels(), 8, 4, "A", 0, INT64_MAX, 2, 0, kFg);
    EXPECT_TRUE(std::all_of(e.px.begin(), e.px.end(), [](std::uint32_t p) { return p == kBg; }));
}

// Input of exactly 760 bytes, 95 printable characters times 8 rows, is taken as a raw table and
// returned unchanged. Other input is read as text: GLYPH or ENCODING lines choose a character, and
// the lines after them give its rows.
TEST(FontData, ExactTableAndTextForms) {
    std::string raw(760, '\0');
    raw[('A' - 32) * 8] = '\x81';
    auto table = gui::parse_font_data(bytes_of(raw));
    ASSERT_TRUE(table);
    EXPECT_EQ(std::string(table->begin(), table->end()), raw);

    const std::string text =
        "# a comment\r\n"
        "GLYPH 65\n"
        "  .#.##..#\n"           // pattern (a row starting with # is a comment)
        "*#######TAIL\n"         // only the first 8 characters
        ".#\n"                   // short: the rest clear
        "ENDCHAR\n"
        "GLYPHS 66\n"            // not a keyword, and no row outside a glyph
        "ENCODING 66\n"
        "BITMAP\n"
        "0x3C, 7e 100\n"         // 100 is too large for a byte
        "ff\n1\n2\n3\n4\n5\n6\n"  // rows 3 to 8; the ninth is ignored
        "GLYPH 300\n"            // out of range: changes nothing
        "0x01\n";
    auto parsed = gui::parse_font_data(bytes_of(text));
    ASSERT_TRUE(parsed);
    auto row = [&](char c, int r) { return (*parsed)[(c - 32) * 8 + r]; };
    // Pattern rows are read from the left as the high bit. .#.##..# sets bits 6, 4, 3 and 0, and
    // 64 + 16 + 8 + 1 = 0x59. A * counts like #, characters past the eighth are dropped, and a
    // short row clears the rest.
    EXPECT_EQ(row('A', 0), 0x59);
    EXPECT_EQ(row('A', 1), 0xFF);
    EXPECT_EQ(row('A', 2), 0x40);
    // Rows the text never gave keep the sans table's values.
    for (int r = 3; r < 8; ++r) EXPECT_EQ(row('A', r), gui::kFont8x8Sans['A' - 32][r]) << r;
    // The hex values after ENCODING 66 fill B's rows in order. 100 is skipped, so ff takes row 2
    // and 1 to 5 take rows 3 to 7.
    const std::uint8_t b_rows[8] = {0x3C, 0x7E, 0xFF, 1, 2, 3, 4, 5};
    for (int r = 0; r < 8; ++r) EXPECT_EQ(row('B', r), b_rows[r]) << r;
    // Characters the text never names keep the sans rows. GLYPH 300 writes nothing, since it lies
    // outside the table.
    for (char c : {'C', 'z', '!'})
        for (int r = 0; r < 8; ++r) EXPECT_EQ(row(c, r), gui::kFont8x8Sans[c - 32][r]);

    // Bytes FF FE at the start make the whole input fail, although the rest would read as a GLYPH
    // line.
    EXPECT_FALSE(gui::parse_font_data(bytes_of(std::string("\xFF\xFEGLYPH 65", 10))));
    // A line that starts with "#" stays a comment even in bitmap mode.
    auto hashed = gui::parse_font_data(bytes_of("GLYPH 33\n#.......\n"));
    EXPECT_EQ((*hashed)[(33 - 32) * 8], gui::kFont8x8Sans[1][0]);
}

// Loading fails with -1 for a missing path, for a path holding a NUL byte, and for a file that is
// neither a font the parser accepts nor the text form. A text font gets an id of at least 4, past
// the built-in ids 0 to 3.
TEST(FontFiles, LoadingAndFailures) {
    EXPECT_EQ(gui::load_font_from_file("/nonexistent/font.ttf"), -1);
    EXPECT_EQ(gui::load_font_from_file(std::string("a\0b", 3)), -1);
    EXPECT_EQ(gui::load_font_from_file(temp_file("binary.bin", std::string("\xFF\xFF\x00\x01", 4))), -1);

    const std::int64_t id = gui::load_font_from_file(temp_file("text.bdf", "GLYPH 65\n1######*\n"));
    ASSERT_GE(id, 4);
    // The row 1######* fills all eight bits of A's row 0, the low byte. B is not given, so it
    // matches font 0's glyph.
    EXPECT_EQ(gui::get_font_glyph(id, 'A') & 0xFF, 0xFFu);
    EXPECT_EQ(gui::get_font_glyph(id, 'B'), gui::get_font_glyph(0, 'B'));
    const std::int64_t again = gui::load_font_from_file(temp_file("text.bdf", "GLYPH 65\n1######*\n"));
    EXPECT_EQ(again, id + 1);  // two loads, two entries

    // The loaded id draws differently from the fallback table, so it is used rather than treated
    // as unknown.
    Buffer loaded = draw("AB", 0, 1, id), sans = draw("AB", 0, 1, -1);
    EXPECT_NE(loaded.px, sans.px);
}

// Each DejaVu file from the system font directory loads with an id of 4 or more, draws the same at
// scale 5 as at scale 1, and marks more than 40 pixels.
TEST(FontFiles, EveryDejaVuFileLoadsAndDraws) {
    const char* names[] = {"DejaVuSans.ttf",      "DejaVuSans-Bold.ttf",  "DejaVuSansMono.ttf",
                           "DejaVuSansMono-Bold.ttf", "DejaVuSerif.ttf", "DejaVuSerif-Bold.ttf"};
    for (const char* name : names) {
        const std::string path = std::string(ORLITH_SYSTEM_FONT_DIR) + "/" + name;
        const std::int64_t id = gui::load_font_from_file(path);
        ASSERT_GE(id, 4) << name;
        EXPECT_EQ(gui::get_font_glyph(id, 'A'), 0u) << name;  // TrueType: no bitmap glyph
        Buffer b = draw("Orlith", 0, 5, id);                  // the scale is ignored
        EXPECT_EQ(b.px, draw("Orlith", 0, 1, id).px) << name;
        EXPECT_GT(std::count_if(b.px.begin(), b.px.end(), [](std::uint32_t p) { return p != kBg; }), 40) << name;
    }
}

TEST(DefaultFont, EqualsTheCommittedFile) {
    const std::string file = read_bytes(ORLITH_DEFAULT_FONT_FILE);
    const auto data = gui::default_font_data();
    // Sizes are compared first, so std::equal cannot read past the end of file.
    ASSERT_EQ(data.size(), file.size());
    EXPECT_TRUE(std::equal(data.begin(), data.end(), reinterpret_cast<const std::uint8_t*>(file.data())));
}

// Threads draw at several sizes (filling the default font's cache) while
// others load fonts and change the settings (the sanitizer jobs run this).
TEST(Concurrency, DrawWhileLoading) {
    // Restores the size and family that the loading thread changes.
    FontSettingsGuard guard;
    const std::string font_path = std::string(ORLITH_SYSTEM_FONT_DIR) + "/DejaVuSansMono.ttf";
    const std::string bitmap_path = temp_file("threads.bdf", "GLYPH 66\n1111\n");
    std::vector<std::thread> threads;
    // Four threads draw with font 0 at scales 1 to 4, with ids 4 to 6, and through draw_text. Ids
    // 4 to 6 may or may not be registered when a round runs; an unknown id falls back to the sans
    // table.
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([t] {
            Buffer b(80, 60, kBg);
            for (int i = 0; i < 12; ++i) {
                // (i + t) % 4 + 1 staggers the scale per thread, so the font cache is filled at
                // several sizes at once. For example, thread 2 in round 3 draws at scale (3 + 2) %
                // 4 + 1 = 2.
                gui::draw_text_font(b.pixels(), 80, 60, "Thread", 0, 0, 1 + (i + t) % 4, 0, kFg);
                gui::draw_text_font(b.pixels(), 80, 60, "Thread", 0, 20, 1, 4 + i % 3, kFg);
                gui::draw_text(b.pixels(), 80, 60, "x", 0, 40, 1, kFg);
            }
        });
    }
    // Meanwhile one thread loads a TrueType font and a text font three times, sets sizes 10, 17
    // and 24, and switches the family between 0 and 1.
    threads.emplace_back([&] {
        for (int i = 0; i < 3; ++i) {
            gui::set_active_font_size(10 + 7 * i);
            EXPECT_GE(gui::load_font_from_file(font_path), 4);
            EXPECT_GE(gui::load_font_from_file(bitmap_path), 4);
            gui::set_active_font_family(i % 2);
        }
    });
    // Every thread is joined before the guard is destroyed, so the settings are restored only
    // after the last writer stops.
    for (auto& t : threads) t.join();
}

}  // namespace
}  // namespace orlith
