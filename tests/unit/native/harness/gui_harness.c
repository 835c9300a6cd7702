/* Runs the GUI runtime as a generated hosted unit carries it: the hosted
   header, the default colour type, the rasteriser, the bitmap font tables,
   the GUI text, then the trampoline. Usage: gui_harness <frame.ppm>
   Run from a folder whose assets/fonts/inter.ttf is the default font and
   which holds the test fonts (see gui_cases.py). On Windows the window is
   real (run under a display). */
#include "hosted_runtime.h"
/* The colour struct as the generator emits it. It must come before gui_runtime.h, whose ol_rgba
   returns this type. */
typedef struct { int64_t ol_field_r; int64_t ol_field_g; int64_t ol_field_b; int64_t ol_field_a; } ol_struct_Color;

/* --- Orlith GUI & 2D Graphics Engine Runtime (std:gui) --- */
/* --- Embedded STB TrueType Vector Font Engine --- */
#define STB_TRUETYPE_IMPLEMENTATION
#include "stb_truetype.h"


#include "font_tables.h"
#include "gui_runtime.h"

/* --- Thread Trampoline Dispatcher --- */
#ifdef _WIN32
static DWORD WINAPI ol_thread_trampoline(LPVOID lpParam) {
    /* The trampoline only frees the argument block it was handed and reports 0. */
    ol_thread_args_t* targs = (ol_thread_args_t*)lpParam;
    DWORD ret_code = 0;
    free(targs);
    return ret_code;
}
#else
/* The POSIX form does the same: it frees the argument block and returns 0 as a pointer-sized
   value. */
static void* ol_thread_trampoline(void* arg) {
    ol_thread_args_t* targs = (ol_thread_args_t*)arg;
    intptr_t ret_code = 0;
    free(targs);
    return (void*)ret_code;
}
#endif

#include "check.h"

#define S(lit) ol_str_from_literal(lit)

/* Builds a Color with ol_rgba from four Int parts. */
static ol_struct_Color rgba(int64_t r, int64_t g, int64_t b, int64_t a) { return ol_rgba(r, g, b, a); }

/* Reads the frame row-major at y * width + x. There is no bounds check, so callers pass
   coordinates inside the window. */
static uint32_t pixel(int64_t x, int64_t y) { return ol_gui_framebuffer[(size_t)y * (size_t)ol_gui_width + (size_t)x]; }

/* Counts exact matches of one packed colour over the whole frame. */
static size_t count_pixels(uint32_t color) {
    size_t n = 0;
    for (size_t i = 0; i < (size_t)ol_gui_width * (size_t)ol_gui_height; i++) n += ol_gui_framebuffer[i] == color;
    return n;
}

/* After a clear to `background`, this counts the pixels a drawing changed. A pixel drawn in the
   background colour itself is not counted. */
static size_t count_changed(uint32_t background) {
    return (size_t)ol_gui_width * (size_t)ol_gui_height - count_pixels(background);
}

/* A copy of the frame, to compare two ways of drawing the same thing. */
static uint32_t* snapshot(void) {
    /* The caller frees the copy. It is sized for the frame as it is now, so compare it before any
       resize. */
    size_t n = (size_t)ol_gui_width * (size_t)ol_gui_height;
    uint32_t* copy = (uint32_t*)malloc(n * sizeof(uint32_t));
    memcpy(copy, ol_gui_framebuffer, n * sizeof(uint32_t));
    return copy;
}

/* Compares the whole current frame byte for byte against a snapshot of the same size. */
static bool same_frame(const uint32_t* a) {
    return memcmp(a, ol_gui_framebuffer, (size_t)ol_gui_width * (size_t)ol_gui_height * sizeof(uint32_t)) == 0;
}

/* Press or release the left button over (x, y), then poll as a frame does. */
static void pointer(int64_t x, int64_t y, bool down) {
    /* `clicked` is true only on the change from up to down. A second call with down=true leaves it
       false, which separates "pressed now" from "held" in the widget tests. */
    ol_gui_mouse_x = x;
    ol_gui_mouse_y = y;
    ol_gui_mouse_buttons[0] = down;
    ol_gui_mouse_clicked = down && !ol_gui_prev_mouse_down;
    ol_gui_prev_mouse_down = down;
}

/* The loop form of the integer Bresenham line, as reference. */
static void reference_line(int64_t x1, int64_t y1, int64_t x2, int64_t y2, uint32_t color) {
    /* The error-term form keeps dy negative. Each step moves x when 2*err >= dy and moves y when
       2*err <= dx, both at once on a diagonal. For example, (0,0) to (2,1) gives dx=2, dy=-1,
       err=1, and plots (0,0), (1,1), (2,1). */
    int64_t dx = x2 > x1 ? x2 - x1 : x1 - x2, sx = x1 < x2 ? 1 : -1;
    int64_t dy = -(y2 > y1 ? y2 - y1 : y1 - y2), sy = y1 < y2 ? 1 : -1;
    int64_t err = dx + dy;
    for (;;) {
        /* Points off the 64x48 window are passed to ol_gui_store too; the runtime line must
           produce the same frame. */
        ol_gui_store(x1, y1, color);
        if (x1 == x2 && y1 == y2) break;
        int64_t e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x1 += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y1 += sy;
        }
    }
}

static void test_window_and_raw_drawing(void) {
    /* A width of 0 and a height of -5 still succeed, and the window falls back to 800x600 as
       checked next. This first init also loads the default TrueType font as dynamic font 0. */
    CHECK_INT(ol_fn_gui_init_window(0, -5, S("")), 1);
    CHECK_INT(ol_fn_gui_get_window_width(), 800);
    CHECK_INT(ol_fn_gui_get_window_height(), 600);
    CHECK(!ol_fn_gui_window_should_close());
    CHECK(ol_gui_framebuffer != NULL);
    CHECK_INT(ol_dynamic_font_count, 1);
    CHECK(ol_dynamic_fonts[0].is_truetype);
    /* A second init resizes the window without loading the font again. Every pixel check below
       assumes this 64x48 frame. */
    CHECK_INT(ol_fn_gui_init_window(64, 48, S("small")), 1);
    CHECK_INT(ol_fn_gui_get_window_width(), 64);
    CHECK_INT(ol_dynamic_font_count, 1);

    /* Each part is clamped to 0..255 and packed as alpha, red, green, blue from the high byte
       down. Here 300 becomes FF, -4 becomes 00, 16 is 10 and alpha 128 is 80, giving 0x80FF0010. */
    CHECK_INT(ol_pack_color(300, -4, 16, 128), 0x80FF0010u);
    ol_fn_gui_clear_rgb(1, 2, 3);
    CHECK_INT(count_pixels(0xFF010203u), 64 * 48);
    /* Clearing with a Color ignores its alpha of 0 and writes an opaque pixel. */
    ol_fn_gui_clear(rgba(10, 20, 30, 0));
    CHECK_INT(pixel(5, 5), 0xFF0A141Eu);

    ol_fn_gui_clear_rgb(0, 0, 0);
    ol_fn_gui_draw_pixel_rgb(3, 4, 255, 0, 0);
    /* x = -1, x = 64 and y = 48 are just off the window and are dropped, so only (3,4) changes. */
    ol_fn_gui_draw_pixel(-1, 0, rgba(255, 255, 255, 255));
    ol_fn_gui_draw_pixel(64, 0, rgba(255, 255, 255, 255));
    ol_fn_gui_draw_pixel_rgb(0, 48, 255, 255, 255);
    CHECK_INT(pixel(3, 4), 0xFFFF0000u);
    CHECK_INT(count_changed(0xFF000000u), 1);

    ol_fn_gui_clear_rgb(0, 0, 0);
    /* A 10x10 rectangle at (60,40) is clipped to columns 60..63 and rows 40..47, which is 4 * 8
       pixels. */
    ol_fn_gui_draw_rect_rgb(60, 40, 10, 10, 0, 255, 0);
    CHECK_INT(count_pixels(0xFF00FF00u), 4 * 8);
    /* Clipped to columns 0..1 and rows 0..1. Its alpha of 9 is not blended; the pixels are stored
       as opaque blue. */
    ol_fn_gui_draw_rect(-5, -5, 7, 7, rgba(0, 0, 255, 9));
    CHECK_INT(count_pixels(0xFF0000FFu), 4);
    /* A zero or negative size draws nothing. The two extreme rectangles lie entirely left of,
       above, or right of the window, so they must not wrap around into it. */
    ol_fn_gui_draw_rect_rgb(5, 5, 0, 10, 255, 255, 255);
    ol_fn_gui_draw_rect_rgb(5, 5, 10, -1, 255, 255, 255);
    ol_fn_gui_draw_rect_rgb(INT64_MIN, INT64_MIN, INT64_MAX, INT64_MAX, 255, 255, 255);
    ol_fn_gui_draw_rect_rgb(INT64_MAX, 0, INT64_MAX, 10, 255, 255, 255);
    CHECK_INT(count_pixels(0xFFFFFFFFu), 0);

    ol_fn_gui_clear_rgb(0, 0, 0);
    /* A negative radius draws nothing, and radius 0 plots only the centre. */
    ol_fn_gui_draw_circle_rgb(10, 10, -1, 255, 255, 255);
    CHECK_INT(count_changed(0xFF000000u), 0);
    ol_fn_gui_draw_circle_rgb(10, 10, 0, 255, 255, 255);
    CHECK_INT(count_changed(0xFF000000u), 1);
    /* The total of 14 includes the pixel at (10,10). The radius-2 disc is the 13 points with x*x +
       y*y <= 4: 5 on the centre row, 3 on each row next to it, and 1 on each row at distance 2. */
    ol_fn_gui_draw_circle(30, 30, 2, rgba(255, 255, 255, 255));
    CHECK_INT(count_changed(0xFF000000u), 14);
    ol_fn_gui_clear_rgb(0, 0, 0);
    /* At the corner only the quarter with x, y >= 0 is inside the window. It holds 4 + 3 + 3 + 1 =
       11 points with x*x + y*y <= 9. */
    ol_fn_gui_draw_circle_rgb(0, 0, 3, 255, 255, 255);
    CHECK_INT(count_changed(0xFF000000u), 11);
    /* A huge circle far away: clipped first, so it ends at once. */
    ol_fn_gui_clear_rgb(0, 0, 0);
    /* Every window pixel lies within this radius, so all 64*48 change. The distance arithmetic
       must hold for values near the Int limits. */
    ol_fn_gui_draw_circle_rgb(INT64_MIN / 2, 0, INT64_MAX, 255, 255, 255);
    CHECK_INT(count_changed(0xFF000000u), 64 * 48);
    ol_fn_gui_clear_rgb(0, 0, 0);
    ol_fn_gui_draw_circle_rgb(INT64_MAX, INT64_MAX, INT64_MAX, 255, 255, 255);

    /* The line against the loop form, on random lines that cross the edges. */
    uint32_t seed = 12345;
    /* A fixed seed makes the 3000 lines the same on every run. */
    for (int i = 0; i < 3000; i++) {
        int64_t c[4];
        for (int k = 0; k < 4; k++) {
            seed = seed * 1103515245u + 12345u;
            /* Endpoints fall in -30..89, so the lines cross every edge of the 64x48 window and
               often both ends lie outside it. */
            c[k] = (int64_t)((seed >> 8) % 120) - 30;
        }
        ol_fn_gui_clear_rgb(0, 0, 0);
        reference_line(c[0], c[1], c[2], c[3], 0xFFFFFFFFu);
        uint32_t* expected = snapshot();
        ol_fn_gui_clear_rgb(0, 0, 0);
        ol_fn_gui_draw_line_rgb(c[0], c[1], c[2], c[3], 255, 255, 255);
        /* On the first mismatch the endpoints are printed and the loop stops, so one bad case
           yields one failure rather than thousands. */
        if (!same_frame(expected)) {
            CHECK(!"line differs from the loop form");
            fprintf(stderr, "  line %lld,%lld -> %lld,%lld\n", (long long)c[0], (long long)c[1], (long long)c[2],
                    (long long)c[3]);
            free(expected);
            break;
        }
        free(expected);
    }
    ol_fn_gui_clear_rgb(0, 0, 0);
    /* A horizontal line across the full Int range is clipped to the 64 pixels of row 5; stepping
       from end to end is not an option at that length. */
    ol_fn_gui_draw_line(INT64_MIN, 5, INT64_MAX, 5, rgba(255, 255, 255, 255));
    CHECK_INT(count_changed(0xFF000000u), 64);
    ol_fn_gui_clear_rgb(0, 0, 0);
    ol_fn_gui_draw_line_rgb(7, INT64_MAX, 7, INT64_MIN, 255, 255, 255);
    CHECK_INT(count_changed(0xFF000000u), 48);
    ol_fn_gui_clear_rgb(0, 0, 0);
    /* The diagonal of slope 1 is clipped to (0,0)..(47,47): the height of 48 bounds it before the
       width does. */
    ol_fn_gui_draw_line_rgb(INT64_MIN, INT64_MIN, INT64_MAX, INT64_MAX, 255, 255, 255);
    CHECK_INT(count_changed(0xFF000000u), 48);
    CHECK_INT(pixel(0, 0), 0xFFFFFFFFu);
    CHECK_INT(pixel(47, 47), 0xFFFFFFFFu);

    ol_fn_gui_clear_rgb(0, 0, 0);
    /* Half of white over black gives 0x7F, so 127.5 is not rounded up. */
    ol_blend_pixel_alpha(1, 1, 255, 255, 255, 0.5);
    CHECK_INT(pixel(1, 1), 0xFF7F7F7Fu);
    /* Alpha 0 and negative alpha change nothing, and x = -1 is dropped, so only (1,1) differs. */
    ol_blend_pixel_alpha(2, 1, 255, 255, 255, 0.0);
    ol_blend_pixel_alpha(3, 1, 255, 255, 255, -1.0);
    ol_blend_pixel_alpha(-1, 1, 255, 255, 255, 1.0);
    CHECK_INT(count_changed(0xFF000000u), 1);
    /* Alpha above 1 acts as 1: the colour is written as given. */
    ol_blend_pixel_alpha(4, 1, 10, 20, 30, 1.5);
    CHECK_INT(pixel(4, 1), 0xFF0A141Eu);
    ol_fn_gui_draw_pixel_rgb(5, 1, 100, 100, 100);
    /* A quarter of (200,0,300) over (100,100,100). Red is 100 + 25 = 125 (0x7D) and green is 100 -
       25 = 75 (0x4B). Blue is clamped to 255, then 100 + 38.75 = 138.75 is truncated to 138
       (0x8A). */
    ol_blend_pixel_alpha(5, 1, 200, 0, 300, 0.25);
    CHECK_INT(pixel(5, 1), 0xFF7D4B8Au);
}

/* Writes a font file into the current folder, replacing any file of that name. */
static void write_file(const char* name, const void* data, size_t len) {
    FILE* f = fopen(name, "wb");
    fwrite(data, 1, len, f);
    fclose(f);
}

static void test_fonts_and_text(void) {
    /* The size is clamped to 6..144. */
    ol_fn_gui_set_font_size(3);
    CHECK_INT(ol_fn_gui_get_font_size(), 6);
    ol_fn_gui_set_font_size(500);
    CHECK_INT(ol_fn_gui_get_font_size(), 144);
    ol_fn_gui_set_font_size(18);
    /* A negative family falls back to 0. */
    ol_fn_gui_set_font_family(-3);
    CHECK_INT(ol_fn_gui_get_font_family(), 0);
    ol_fn_gui_set_font(2);
    CHECK_INT(ol_fn_gui_get_font(), 2);
    ol_fn_gui_set_font(0);

    uint8_t glyph[8];
    /* Bitmap tables are indexed from the space character, so '!' is entry 1 and 'A' is entry 'A' -
       32. Family 0 is sans, 1 serif and 2 mono. */
    ol_get_font_glyph(0, '!', glyph);
    CHECK(memcmp(glyph, ol_font8x8_sans[1], 8) == 0);
    ol_get_font_glyph(1, 'A', glyph);
    CHECK(memcmp(glyph, ol_font8x8_serif['A' - 32], 8) == 0);
    ol_get_font_glyph(2, '0', glyph);
    CHECK(memcmp(glyph, ol_font8x8_mono['0' - 32], 8) == 0);
    ol_get_font_glyph(3, 'H', glyph);
    /* Family 3 ORs each sans row with itself shifted one bit right, thickening each stroke by one
       column. */
    for (int row = 0; row < 8; row++) CHECK_INT(glyph[row], ol_font8x8_sans['H' - 32][row] | (ol_font8x8_sans['H' - 32][row] >> 1));
    /* An unknown family, -7 here, falls back to sans. */
    ol_get_font_glyph(-7, 'H', glyph);
    CHECK(memcmp(glyph, ol_font8x8_sans['H' - 32], 8) == 0);
    ol_get_font_glyph(4, 'H', glyph); /* the TrueType default: sans glyphs */
    CHECK(memcmp(glyph, ol_font8x8_sans['H' - 32], 8) == 0);
    /* Codes 127 and 31 lie outside 32..126 and give an empty glyph. */
    ol_get_font_glyph(0, 127, glyph);
    CHECK_INT(glyph[0] | glyph[3] | glyph[7], 0);
    ol_get_font_glyph(0, 31, glyph);
    CHECK_INT(glyph[0] | glyph[3] | glyph[7], 0);

    /* Row 0 has only its leftmost bit set (0x80), row 1 only its rightmost (0x01), and row 7 all
       eight. get_glyph_bit takes a column from the left, then a row, and reads 0 outside the 8x8
       grid. */
    const uint8_t bits[8] = {0x80, 0x01, 0, 0, 0, 0, 0, 0xFF};
    CHECK_DOUBLE(ol_get_glyph_bit(bits, 0, 0), 1.0);
    CHECK_DOUBLE(ol_get_glyph_bit(bits, 1, 0), 0.0);
    CHECK_DOUBLE(ol_get_glyph_bit(bits, 7, 1), 1.0);
    CHECK_DOUBLE(ol_get_glyph_bit(bits, -1, 0), 0.0);
    CHECK_DOUBLE(ol_get_glyph_bit(bits, 0, 8), 0.0);
    /* These values put samples at cell centres: (0.5,0.5) is fully on the lit cell. (1.0,0.5) lies
       halfway between lit and unlit and gives 0.5. (1.0,1.0) is a corner where one of four cells
       is lit and gives 0.25. */
    CHECK_DOUBLE(ol_sample_glyph_density(bits, 0.5, 0.5), 1.0);
    CHECK_DOUBLE(ol_sample_glyph_density(bits, 1.0, 0.5), 0.5);
    CHECK_DOUBLE(ol_sample_glyph_density(bits, 1.0, 1.0), 0.25);
    /* The anti-aliased coverage is 1 at a lit centre and 0 in the unlit cell beside it. Row 7 is
       full, so it reads 1. At (4,3) the area is empty and reads 0. */
    CHECK_DOUBLE(ol_glyph_coverage_aa(bits, 0.5, 0.5, 0.25), 1.0);
    CHECK_DOUBLE(ol_glyph_coverage_aa(bits, 1.5, 0.5, 0.25), 0.0);
    CHECK_DOUBLE(ol_glyph_coverage_aa(bits, 0.5, 7.5, 0.1), 1.0);
    CHECK_DOUBLE(ol_glyph_coverage_aa(bits, 4.0, 3.0, 0.1), 0.0);
    /* The expected value rebuilds the coverage: the mean of four density samples at plus or minus
       the radius around the point. */
    double d = (ol_sample_glyph_density(bits, 0.9, 0.9) + ol_sample_glyph_density(bits, 1.1, 0.9) +
                ol_sample_glyph_density(bits, 0.9, 1.1) + ol_sample_glyph_density(bits, 1.1, 1.1)) / 4.0;
    /* The mean is mapped through a smoothstep starting at 0.20 with a span of 0.50: t*t*(3 - 2t). */
    double t = (d - 0.20) / 0.50;
    CHECK_DOUBLE(ol_glyph_coverage_aa(bits, 1.0, 1.0, 0.1), t * t * (3 - 2 * t));

    /* Bitmap text at scale 1 sets exactly the glyph's bits. */
    ol_fn_gui_clear_rgb(0, 0, 0);
    /* At scale 1 each glyph bit is one pixel, the most significant bit leftmost, drawn from (2,3)
       with the serif family. */
    ol_fn_gui_draw_text_font_rgb(S("A"), 2, 3, 1, 1, 255, 255, 255);
    size_t set = 0;
    for (int row = 0; row < 8; row++) {
        for (int col = 0; col < 8; col++) {
            bool on = (ol_font8x8_serif['A' - 32][row] & (0x80 >> col)) != 0;
            set += on;
            CHECK_INT(pixel(2 + col, 3 + row) == 0xFFFFFFFFu, on);
        }
    }
    CHECK_INT(count_changed(0xFF000000u), set);
    /* Family 3 is sans thickened by one column to the right. */
    ol_fn_gui_clear_rgb(0, 0, 0);
    /* Family 3 drawn at scale 1 must match the thickened sans rows bit for bit. */
    ol_fn_gui_draw_text_font_rgb(S("l"), 0, 0, 1, 3, 255, 255, 255);
    for (int row = 0; row < 8; row++) {
        uint8_t expect = (uint8_t)(ol_font8x8_sans['l' - 32][row] | (ol_font8x8_sans['l' - 32][row] >> 1));
        for (int col = 0; col < 8; col++) CHECK_INT(pixel(col, row) == 0xFFFFFFFFu, (expect & (0x80 >> col)) != 0);
    }
    /* Every byte advances, bytes outside 32..126 draw nothing. */
    ol_fn_gui_clear_rgb(0, 0, 0);
    /* The tab draws nothing but still takes its 8-pixel cell, so '|' starts at x = 8. Either
       column 3 or column 4 of that cell is accepted for its stroke. */
    ol_fn_gui_draw_text_font_rgb(S("\t|"), 0, 0, 1, 2, 255, 255, 255);
    CHECK_INT(pixel(8 + 3, 2) == 0xFFFFFFFFu || pixel(8 + 4, 2) == 0xFFFFFFFFu, 1);
    for (int row = 0; row < 8; row++) {
        for (int col = 0; col < 8; col++) CHECK_INT(pixel(col, row), 0xFF000000u);
    }
    /* Scaled bitmap text stays inside its 8·scale squares; far-away text is cheap. */
    ol_fn_gui_clear_rgb(0, 0, 0);
    /* At scale 3 each cell is 24 pixels tall, so rows 24..47 must stay black. */
    ol_fn_gui_draw_text_font_rgb(S("Hi"), 0, 0, 3, 2, 255, 255, 255);
    CHECK(count_changed(0xFF000000u) > 0);
    for (int64_t y = 24; y < 48; y++) {
        for (int64_t x = 0; x < 64; x++) CHECK_INT(pixel(x, y), 0xFF000000u);
    }
    ol_fn_gui_clear_rgb(0, 0, 0);
    /* Extreme positions and scale must neither overflow nor walk off-screen pixels. At x = -24 the
       three 8-pixel cells end exactly at the left edge, so nothing shows. */
    ol_fn_gui_draw_text_font_rgb(S("far"), INT64_MIN, INT64_MIN, INT64_MAX, 2, 255, 255, 255);
    ol_fn_gui_draw_text_font_rgb(S("far"), INT64_MAX, INT64_MAX, 1, 2, 255, 255, 255);
    ol_fn_gui_draw_text_font_rgb(S("far"), -24, 0, 1, 2, 255, 255, 255);
    /* A string with no data draws nothing. */
    ol_string_t no_data = ol_no_text;
    ol_fn_gui_draw_text_rgb(no_data, 0, 0, 1, 255, 255, 255);
    CHECK_INT(count_changed(0xFF000000u), 0);

    /* The default TrueType font: family 0 and its own id 4. */
    ol_fn_gui_clear_rgb(0, 0, 0);
    /* Family 0 renders through the default TrueType font. The same text drawn with that font's id
       4 must change exactly as many pixels. */
    ol_fn_gui_draw_text_rgb(S("Hg"), 2, 2, 1, 255, 255, 255);
    size_t tt = count_changed(0xFF000000u);
    CHECK(tt > 20);
    ol_fn_gui_clear_rgb(0, 0, 0);
    ol_fn_gui_draw_text_font(S("Hg"), 2, 2, 1, 4, rgba(255, 255, 255, 255));
    CHECK_INT(count_changed(0xFF000000u), tt);
    ol_fn_gui_clear_rgb(0, 0, 0);
    /* Huge scale and positions also draw nothing with the TrueType path. */
    ol_fn_gui_draw_text_font_rgb(S("H"), -100000, INT64_MAX / 2, 1000000, 4, 255, 255, 255);
    ol_fn_gui_draw_text_font_rgb(S("H"), INT64_MIN, 0, 1, 4, 255, 255, 255);
    CHECK_INT(count_changed(0xFF000000u), 0);

    /* A missing file, a string with no data and an empty file each give -1. */
    CHECK_INT(ol_fn_gui_load_font(S("missing.ttf")), -1);
    CHECK_INT(ol_fn_gui_load_font(no_data), -1);
    write_file("empty.fnt", "", 0);
    CHECK_INT(ol_fn_gui_load_font(S("empty.fnt")), -1);

    /* 760 bytes is 95 glyphs of 8 bytes, covering codes 32..126. Loaded as a raw bitmap font, '~'
       (126) is glyph 94 at byte 752. Its id is 5 because dynamic ids start at 4 with the default
       font. */
    uint8_t raw[760];
    for (int i = 0; i < 760; i++) raw[i] = (uint8_t)(i * 37);
    write_file("raw.fnt", raw, sizeof raw);
    int64_t raw_id = ol_fn_gui_load_font(S("raw.fnt"));
    CHECK_INT(raw_id, 5);
    ol_get_font_glyph(raw_id, '~', glyph);
    CHECK(memcmp(glyph, raw + 94 * 8, 8) == 0);
    ol_get_font_glyph(raw_id, ' ', glyph);
    CHECK(memcmp(glyph, raw, 8) == 0);

    /* The expectations below show the loader's rules. Glyph A ends as 0x81, 0x42, 0x24 followed by
       sans rows. B takes 0x90 from the '1' and '*' row and 0xFF from "ff". The line of ten numbers
       gives C rows 1..8. D keeps its sans glyph. */
    const char* text_font =
        "# a text font\r\n"
        "GLYPH 65\n"
        "  ########\n"
        "  #......#\n"
        "0x81 0X42, 24\t\n"
        "ENDCHAR\n"
        "ENCODING 66\n"
        "BITMAP\n"
        "1..*....\n"
        "ff\n"
        "ENDCHAR\n"
        "GLYPH 200\n"
        "ff\n"
        "GLYPH 67\n"
        "1 2 3 4 5 6 7 8 9 10\n";
    write_file("text.fnt", text_font, strlen(text_font));
    int64_t text_id = ol_fn_gui_load_font(S("text.fnt"));
    CHECK_INT(text_id, 6);
    ol_get_font_glyph(text_id, 'A', glyph);
    const uint8_t glyph_a[8] = {0x81, 0x42, 0x24, ol_font8x8_sans[33][3], ol_font8x8_sans[33][4],
                                ol_font8x8_sans[33][5], ol_font8x8_sans[33][6], ol_font8x8_sans[33][7]};
    CHECK(memcmp(glyph, glyph_a, 8) == 0);
    ol_get_font_glyph(text_id, 'B', glyph);
    CHECK_INT(glyph[0], 0x90);
    CHECK_INT(glyph[1], 0xFF);
    CHECK_INT(glyph[2], ol_font8x8_sans[34][2]);
    ol_get_font_glyph(text_id, 'C', glyph);
    const uint8_t glyph_c[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    CHECK(memcmp(glyph, glyph_c, 8) == 0);
    ol_get_font_glyph(text_id, 'D', glyph);
    CHECK(memcmp(glyph, ol_font8x8_sans['D' - 32], 8) == 0);

    /* A file that claims to be TrueType but is not becomes a bitmap font. */
    uint8_t fake[40];
    /* Only the "OTTO" header is present, with no tables, so the file loads as a bitmap font (id 7,
       not TrueType). */
    memset(fake, 0, sizeof fake);
    memcpy(fake, "OTTO", 4);
    write_file("fake.ttf", fake, sizeof fake);
    int64_t fake_id = ol_fn_gui_load_font(S("fake.ttf"));
    CHECK_INT(fake_id, 7);
    CHECK(!ol_dynamic_fonts[fake_id - 4].is_truetype);

    /* The real TrueType file loads again under a new id. */
    int64_t second = ol_fn_gui_load_font(S("assets/fonts/inter.ttf"));
    CHECK_INT(second, 8);
    CHECK(ol_dynamic_fonts[second - 4].is_truetype);
    int64_t last = 0;
    /* Loading repeats until -1. The table holds 32 fonts, and a load past that returns -1 and
       leaves the count at 32. */
    for (int i = 0; i < 40 && last >= 0; i++) last = ol_fn_gui_load_font(S("raw.fnt"));
    CHECK_INT(ol_dynamic_font_count, 32);
    CHECK_INT(last, -1);
}

static void test_widgets(void) {
    ol_fn_gui_clear_rgb(0, 0, 0);
    /* The pointer is away, so the button shows its idle fill. Its border reaches (40,30), which is
       x+w and y+h. */
    pointer(100, 100, false);
    CHECK(!ol_fn_ui_button(10, 10, 30, 20, S("ok")));
    CHECK_INT(pixel(20, 15), 0xFF1E293Bu);
    CHECK_INT(pixel(10, 10), 0xFF475569u);
    CHECK_INT(pixel(40, 30), 0xFF475569u);
    /* Hovering without a press changes the fill and returns false. */
    pointer(12, 12, false);
    CHECK(!ol_fn_ui_button(10, 10, 30, 20, S("")));
    CHECK_INT(pixel(20, 15), 0xFF3B82F6u);
    /* A press inside returns true and shows the pressed colour. */
    pointer(12, 12, true);
    CHECK(ol_fn_ui_button(10, 10, 30, 20, S("")));
    CHECK_INT(pixel(20, 15), 0xFF06B6D4u);
    /* Still held, with no new click, ui_button still returns true. */
    pointer(12, 12, true);
    CHECK(ol_fn_ui_button(10, 10, 30, 20, S("")));
    /* (40,30) lies on the border but outside the hit area, so the hit test excludes x+w and y+h. */
    pointer(40, 30, true);
    CHECK(!ol_fn_ui_button(10, 10, 30, 20, S("")));

    /* With the pointer outside, the checkbox returns its value unchanged. */
    pointer(5, 5, false);
    CHECK(ol_fn_ui_checkbox(0, 0, S("c"), true));
    CHECK(!ol_fn_ui_checkbox(0, 0, S("c"), false));
    /* (159,23) is inside the hit area; (160,5) further down is outside it. While the button is
       held inside, each call flips the value. */
    pointer(159, 23, true);
    CHECK(ol_fn_ui_checkbox(0, 0, S("c"), false));
    pointer(159, 23, true);
    CHECK(!ol_fn_ui_checkbox(0, 0, S("c"), true));
    /* Unchecked box colour after the flip to false. */
    CHECK_INT(pixel(5, 8), 0xFF1E293Bu);
    CHECK(ol_fn_ui_checkbox(0, 0, S("c"), false));
    CHECK_INT(pixel(5, 8), 0xFF06B6D4u);
    pointer(160, 5, true);
    CHECK(!ol_fn_ui_checkbox(0, 0, S("c"), false));

    /* With no pointer on it, the slider clamps its value to min..max. */
    pointer(0, 0, false);
    CHECK_INT(ol_fn_ui_slider_int(10, 10, 40, 10, 50, 0, 100), 50);
    CHECK_INT(ol_fn_ui_slider_int(10, 10, 40, 10, 500, 0, 100), 100);
    CHECK_INT(ol_fn_ui_slider_int(10, 10, 40, 10, -5, 0, 100), 0);
    /* x = 30 is the middle of a track 40 wide starting at 10, which gives 50. The hit area reaches
       up to y = 6. */
    pointer(30, 6, true);
    CHECK_INT(ol_fn_ui_slider_int(10, 10, 40, 10, 0, 0, 100), 50);
    /* x = 50 is the track's right end and maps to max. The hit area reaches down to y = 24. */
    pointer(50, 24, true);
    CHECK_INT(ol_fn_ui_slider_int(10, 10, 40, 10, 0, 0, 100), 100);
    /* Row 25 is outside the hit area, so the value passes through. */
    pointer(20, 25, true);
    CHECK_INT(ol_fn_ui_slider_int(10, 10, 40, 10, 7, 0, 100), 7);
    /* A zero-width track keeps the value rather than dividing by its width. */
    pointer(10, 10, true);
    CHECK_INT(ol_fn_ui_slider_int(10, 10, 0, 10, 7, 0, 100), 7);
    pointer(0, 0, false);

    ol_fn_gui_clear_rgb(0, 0, 0);
    /* Fill inside; the border reaches (12,12), which is x+w and y+h. */
    ol_fn_ui_panel(2, 2, 10, 10, rgba(1, 2, 3, 255), rgba(4, 5, 6, 255));
    CHECK_INT(pixel(5, 5), 0xFF010203u);
    CHECK_INT(pixel(12, 12), 0xFF040506u);
    /* 50% of width 40 fills up to x = 20, so (10,23) shows the bar and (30,23) the track. */
    ol_fn_ui_progress_bar(0, 20, 40, 6, 50, rgba(9, 9, 9, 255));
    CHECK_INT(pixel(10, 23), 0xFF090909u);
    CHECK_INT(pixel(30, 23), 0xFF1E293Bu);
    /* 500 is clamped to a full bar, and -5 leaves it empty. */
    ol_fn_ui_progress_bar(0, 30, 40, 6, 500, rgba(9, 9, 9, 255));
    CHECK_INT(pixel(39, 33), 0xFF090909u);
    ol_fn_ui_progress_bar(0, 40, 40, 6, -5, rgba(9, 9, 9, 255));
    CHECK_INT(pixel(5, 43), 0xFF1E293Bu);

    /* A column at (5,6) with spacing 4: advancing by height 20 moves y to 6 + 20 + 4 = 30 and
       keeps x. */
    ol_fn_ui_layout_begin_column(5, 6, 4);
    CHECK_INT(ol_fn_ui_layout_get_x(), 5);
    ol_fn_ui_layout_advance(100, 20);
    CHECK_INT(ol_fn_ui_layout_get_y(), 30);
    CHECK_INT(ol_fn_ui_layout_get_x(), 5);
    /* A row at (1,2) with spacing 3: advancing by width 10 moves x to 1 + 10 + 3 = 14 and keeps y. */
    ol_fn_ui_layout_begin_row(1, 2, 3);
    ol_fn_ui_layout_advance(10, 99);
    CHECK_INT(ol_fn_ui_layout_get_x(), 14);
    CHECK_INT(ol_fn_ui_layout_get_y(), 2);
    ol_fn_ui_layout_end();
}

static void test_smooth(void) {
    ol_fn_gui_clear_rgb(0, 0, 0);
    /* Radius 0 and alpha 0 both draw nothing. */
    ol_fn_gui_draw_circle_aa(20, 20, 0, rgba(255, 255, 255, 255));
    ol_fn_gui_draw_circle_aa(20, 20, 5, rgba(255, 255, 255, 0));
    CHECK_INT(count_changed(0xFF000000u), 0);
    /* Radius 5 at (20,20) is solid through (24,20), partly covered at (25,20) and untouched by
       (27,20). */
    ol_fn_gui_draw_circle_aa(20, 20, 5, rgba(255, 255, 255, 255));
    CHECK_INT(pixel(20, 20), 0xFFFFFFFFu);
    CHECK_INT(pixel(24, 20), 0xFFFFFFFFu);
    CHECK(pixel(25, 20) != 0xFFFFFFFFu && pixel(25, 20) != 0xFF000000u);
    CHECK_INT(pixel(27, 20), 0xFF000000u);
    /* Extreme arguments return without visible effect. The capsule along row 3 across the whole
       Int range fills that row from edge to edge. */
    ol_fn_gui_draw_circle_aa(INT64_MAX, 0, INT64_MAX, rgba(255, 255, 255, 255));
    ol_fn_gui_draw_capsule_aa(INT64_MIN, 3, INT64_MAX, 3, 1, rgba(255, 0, 0, 255));
    CHECK_INT(pixel(0, 3), 0xFFFF0000u);
    CHECK_INT(pixel(63, 3), 0xFFFF0000u);

    /* line_aa is a capsule of radius max(1, max(stroke, 1) / 2). */
    const int64_t strokes[][2] = {{0, 1}, {1, 1}, {3, 1}, {5, 2}, {9, 4}};
    /* Each pair is a line width and the capsule radius it must equal: widths 0, 1 and 3 give 1, 5
       gives 2 and 9 gives 4 (integer halves). */
    for (size_t i = 0; i < sizeof strokes / sizeof strokes[0]; i++) {
        ol_fn_gui_clear_rgb(0, 0, 0);
        ol_fn_gui_draw_capsule_aa(5, 7, 50, 30, strokes[i][1], rgba(200, 100, 50, 180));
        uint32_t* expected = snapshot();
        ol_fn_gui_clear_rgb(0, 0, 0);
        ol_fn_gui_draw_line_aa(5, 7, 50, 30, strokes[i][0], rgba(200, 100, 50, 180));
        CHECK(same_frame(expected));
        free(expected);
    }
    ol_fn_gui_clear_rgb(0, 0, 0);
    /* A capsule of zero length must be exactly the anti-aliased circle of the same radius. */
    ol_fn_gui_draw_capsule_aa(30, 20, 30, 20, 4, rgba(255, 255, 255, 255));
    uint32_t* dot = snapshot();
    ol_fn_gui_clear_rgb(0, 0, 0);
    ol_fn_gui_draw_circle_aa(30, 20, 4, rgba(255, 255, 255, 255));
    CHECK(same_frame(dot));
    free(dot);

    /* Radius limits of the rounded rectangle. */
    ol_fn_gui_clear_rgb(0, 0, 0);
    /* A radius above half the shorter side is limited: 99 matches 10 on this 30x20 rectangle. The
       centre is filled and the corner (4,4) is cut away. */
    ol_fn_gui_draw_rounded_rect(4, 4, 30, 20, 10, rgba(0, 200, 0, 255));
    uint32_t* half = snapshot();
    ol_fn_gui_clear_rgb(0, 0, 0);
    ol_fn_gui_draw_rounded_rect(4, 4, 30, 20, 99, rgba(0, 200, 0, 255));
    CHECK(same_frame(half));
    free(half);
    CHECK_INT(pixel(19, 14), 0xFF00C800u);
    CHECK_INT(pixel(4, 4), 0xFF000000u);
    ol_fn_gui_clear_rgb(0, 0, 0);
    /* Radius 0 fills the plain 30x20 = 600 pixels with the colour written opaque, despite alpha
       10. */
    ol_fn_gui_draw_rounded_rect(4, 4, 30, 20, 0, rgba(0, 200, 0, 10));
    CHECK_INT(count_pixels(0xFF00C800u), 600);
    ol_fn_gui_clear_rgb(0, 0, 0);
    /* With a radius, alpha 128 blends: half of green 200 over black gives 0x80 in every part of
       the check. */
    ol_fn_gui_draw_rounded_rect(4, 4, 30, 20, 5, rgba(255, 255, 255, 128));
    CHECK_INT(pixel(19, 14), 0xFF808080u);
    /* Zero width draws nothing, and the extreme rectangle must not overflow. */
    ol_fn_gui_draw_rounded_rect(4, 4, 0, 20, 5, rgba(255, 0, 0, 255));
    ol_fn_gui_draw_rounded_rect(INT64_MIN, INT64_MIN, INT64_MAX, INT64_MAX, 5, rgba(255, 0, 0, 255));

    /* The outline leaves the inside alone and covers the straight edges fully. */
    ol_fn_gui_clear_rgb(0, 0, 0);
    /* Width 2 covers rows 4 and 5 of the top edge but not row 6, leaves the inside alone, and
       reaches x = 43, which is x+w-1. */
    ol_fn_gui_draw_rounded_rect_outline(4, 4, 40, 30, 8, 2, rgba(255, 255, 255, 255));
    CHECK_INT(pixel(24, 4), 0xFFFFFFFFu);
    CHECK_INT(pixel(24, 5), 0xFFFFFFFFu);
    CHECK_INT(pixel(24, 6), 0xFF000000u);
    CHECK_INT(pixel(24, 19), 0xFF000000u);
    CHECK_INT(pixel(43, 19), 0xFFFFFFFFu);
    /* Width 0 draws nothing. Width 1000 covers the inside, which is why (24,19) turns red. */
    ol_fn_gui_draw_rounded_rect_outline(4, 4, 40, 30, 8, 0, rgba(255, 0, 0, 255));
    ol_fn_gui_draw_rounded_rect_outline(4, 4, 40, 30, 8, 1000, rgba(255, 0, 0, 255));
    CHECK_INT(pixel(24, 19), 0xFFFF0000u);

    /* The shadow is two rounded rectangles. */
    ol_fn_gui_clear_rgb(0, 0, 0);
    /* For these arguments the shadow must equal the two rounded rectangles below, drawn in order. */
    ol_fn_gui_draw_shadow(15, 10, 20, 12, 3, 10, rgba(0, 0, 255, 200));
    uint32_t* shadow = snapshot();
    ol_fn_gui_clear_rgb(0, 0, 0);
    double alpha = 200.0 / 255.0;
    /* Outer layer: 5 left, 1 up, 10 larger each way, radius 8. Its alpha is 200 * 0.45 * 0.75 =
       67.5, rounded to 68. The inner layer gives 200 * 0.30 * 0.75 = 45. */
    ol_fn_gui_draw_rounded_rect(15 - 5, 10 - 1, 30, 22, 8, rgba(0, 0, 255, (int64_t)(alpha * 0.45 * 0.75 * 255 + 0.5)));
    ol_fn_gui_draw_rounded_rect(15 - 2, 10 + 2, 25, 17, 5, rgba(0, 0, 255, (int64_t)(alpha * 0.30 * 0.75 * 255 + 0.5)));
    CHECK(same_frame(shadow));
    free(shadow);
    ol_fn_gui_clear_rgb(0, 0, 0);
    /* A blur of 0 and a colour alpha of 0 each draw nothing. */
    ol_fn_gui_draw_shadow(15, 10, 20, 12, 3, 0, rgba(0, 0, 255, 200));
    ol_fn_gui_draw_shadow(15, 10, 20, 12, 3, 10, rgba(0, 0, 255, 0));
    CHECK_INT(count_changed(0xFF000000u), 0);
    ol_fn_gui_draw_shadow(15, 10, 20, 12, 3, 2, rgba(0, 0, 255, 1));
    CHECK_INT(count_changed(0xFF000000u), 0); /* opacity 1 of 255 rounds away */
    ol_fn_gui_draw_shadow(15, 10, 20, 12, 3, 2, rgba(0, 0, 255, 255));
    CHECK(count_changed(0xFF000000u) > 0);

    ol_fn_gui_clear_rgb(0, 0, 0);
    /* Horizontal gradient over width 11: at x = 10 the fraction is 10/11. That gives red 227.3
       rounded to 227 (0xE3) and green 90.9 rounded to 91 (0x5B), so the end colour itself is never
       reached. */
    ol_fn_gui_draw_gradient_rect(0, 0, 11, 4, rgba(0, 0, 0, 255), rgba(250, 100, 0, 255), false);
    CHECK_INT(pixel(0, 0), 0xFF000000u);
    CHECK_INT(pixel(10, 2), 0xFFE35B00u);
    /* A vertical gradient to alpha 0 must run without effect checked. Equal end colours then give
       solid white down to the last row, 39. */
    ol_fn_gui_draw_gradient_rect(0, 10, 4, 11, rgba(0, 0, 0, 255), rgba(0, 0, 0, 0), true);
    ol_fn_gui_draw_gradient_rect(0, 30, 4, 10, rgba(255, 255, 255, 255), rgba(255, 255, 255, 255), true);
    CHECK_INT(pixel(2, 39), 0xFFFFFFFFu);
}

static void test_styled_widgets(void) {
    ol_fn_gui_clear_rgb(0, 0, 0);
    pointer(0, 0, false);
    /* With shadow 0 the card shows its fill inside and its border on the top row. */
    ol_fn_ui_card(5, 5, 30, 20, 4, 0, rgba(1, 2, 3, 255), rgba(9, 9, 9, 255));
    CHECK_INT(pixel(20, 15), 0xFF010203u);
    CHECK_INT(pixel(20, 5), 0xFF090909u);
    ol_fn_gui_clear_rgb(255, 255, 255);
    /* On white, a shadow of 3 darkens row 28, below the card's last row 24, and leaves row 30. */
    ol_fn_ui_card(5, 5, 30, 20, 4, 3, rgba(1, 2, 3, 255), rgba(9, 9, 9, 255));
    CHECK(pixel(20, 28) != 0xFFFFFFFFu);
    CHECK_INT(pixel(20, 30), 0xFFFFFFFFu);

    /* Hovering without a press returns false. */
    pointer(12, 12, false);
    CHECK(!ol_fn_ui_button_modern(10, 10, 30, 20, 4, S("b")));
    /* The press returns true and shows the pressed colour near the bottom. */
    pointer(12, 12, true);
    CHECK(ol_fn_ui_button_modern(10, 10, 30, 20, 4, S("b")));
    CHECK_INT(pixel(12, 25), 0xFF0EA5E9u);
    /* Held without a new click, the modern button returns false, unlike ui_button. */
    pointer(12, 12, true);
    CHECK(!ol_fn_ui_button_modern(10, 10, 30, 20, 4, S("b")));
    pointer(50, 50, true);
    CHECK(!ol_fn_ui_button_modern(10, 10, 30, 20, 4, S("b")));

    pointer(0, 0, false);
    ol_fn_gui_clear_rgb(0, 0, 0);
    /* With no click the switch returns its value. The "on" look puts the white knob on the right
       with a green track. */
    CHECK(ol_fn_ui_toggle_switch(4, 4, true));
    CHECK_INT(pixel(4 + 35, 4 + 13), 0xFFFFFFFFu);
    CHECK_INT(pixel(4 + 13, 4 + 13), 0xFF10B981u);
    /* The click flips the value to false and draws the off look: knob on the left, grey track. */
    pointer(10, 10, true);
    ol_fn_gui_clear_rgb(0, 0, 0);
    CHECK(!ol_fn_ui_toggle_switch(4, 4, true));
    CHECK_INT(pixel(4 + 13, 4 + 13), 0xFFFFFFFFu);
    CHECK_INT(pixel(4 + 35, 4 + 13), 0xFF475569u);
    /* Held with no new click, the switch returns the value given. */
    pointer(10, 10, true);
    CHECK(ol_fn_ui_toggle_switch(4, 4, true));
    /* Release and press again make a new click, which flips false to true. */
    pointer(10, 10, false);
    pointer(10, 10, true);
    CHECK(ol_fn_ui_toggle_switch(4, 4, false));

    pointer(0, 0, false);
    /* The value is clamped to the range; with min 100 and max 50, both 70 and -9 come back as 50. */
    CHECK_INT(ol_fn_ui_slider_modern(10, 10, 40, 70, 0, 100), 70);
    CHECK_INT(ol_fn_ui_slider_modern(10, 10, 40, 70, 100, 50), 50);
    CHECK_INT(ol_fn_ui_slider_styled(10, 10, 40, -9, 100, 50, rgba(1, 1, 1, 255), rgba(2, 2, 2, 255),
                                     rgba(3, 3, 3, 255)),
              50);
    /* The hit area reaches 9 pixels left of the track and down to row 27. (1,26) maps to 0, (59,1)
       to 100 and (30,27) to 50; row 28 is outside and keeps 70. */
    pointer(1, 26, true);
    CHECK_INT(ol_fn_ui_slider_modern(10, 10, 40, 70, 0, 100), 0);
    pointer(59, 1, true);
    CHECK_INT(ol_fn_ui_slider_modern(10, 10, 40, 70, 0, 100), 100);
    pointer(30, 27, true);
    CHECK_INT(ol_fn_ui_slider_modern(10, 10, 40, 70, 0, 100), 50);
    pointer(30, 28, true);
    CHECK_INT(ol_fn_ui_slider_modern(10, 10, 40, 70, 0, 100), 70);
    /* The knob sits at the value's position in the third colour, the filled part to its left in
       the first and the rest in the second. */
    pointer(30, 14, true);
    ol_fn_gui_clear_rgb(0, 0, 0);
    CHECK_INT(ol_fn_ui_slider_styled(10, 10, 40, 70, 0, 100, rgba(200, 0, 0, 255), rgba(0, 200, 0, 255),
                                     rgba(0, 0, 200, 255)),
              50);
    CHECK_INT(pixel(30, 14), 0xFF0000C8u);
    CHECK_INT(pixel(16, 14), 0xFFC80000u);
    CHECK_INT(pixel(45, 14), 0xFF00C800u);
    pointer(0, 0, false);
    ol_fn_gui_clear_rgb(0, 0, 0);
    /* With min equal to max the knob is still drawn, in 0xFF334155 at the track's middle. */
    ol_fn_ui_slider_modern(10, 10, 40, 5, 5, 5);
    CHECK_INT(pixel(30, 14), 0xFF334155u);

    ol_fn_gui_clear_rgb(0, 0, 0);
    /* The badge background reaches x+16 and ends before x+32 on row 11. */
    ol_fn_ui_badge(2, 2, S("ab"), rgba(10, 20, 30, 255), rgba(255, 255, 255, 255));
    CHECK_INT(pixel(2 + 16, 2 + 2), 0xFF0A141Eu);
    CHECK_INT(pixel(2 + 32, 2 + 11), 0xFF000000u);

    /* A square box keeps its border inside its edges. */
    ol_fn_gui_clear_rgb(0, 0, 0);
    /* A 10x8 box with border 2 covers 80 pixels: a 6x4 inner fill and 56 border pixels, ending at
       x+w-1. */
    ol_fn_gui_draw_box(2, 2, 10, 8, 0, 2, rgba(10, 10, 10, 255), rgba(200, 200, 200, 255));
    CHECK_INT(count_changed(0xFF000000u), 80);
    CHECK_INT(count_pixels(0xFFC8C8C8u), 80 - 6 * 4);
    CHECK_INT(pixel(11, 9), 0xFFC8C8C8u);
    CHECK_INT(pixel(12, 9), 0xFF000000u);
    CHECK_INT(pixel(6, 6), 0xFF0A0A0Au);
    /* A transparent border leaves the fill everywhere. */
    ol_fn_gui_draw_box(2, 2, 10, 8, 0, 2, rgba(10, 10, 10, 255), rgba(200, 200, 200, 0));
    CHECK_INT(count_pixels(0xFF0A0A0Au), 80);
    /* A border of 1000 covers the whole box. */
    ol_fn_gui_draw_box(2, 2, 10, 8, 0, 1000, rgba(10, 10, 10, 255), rgba(200, 200, 200, 255));
    CHECK_INT(count_pixels(0xFFC8C8C8u), 80);
    ol_fn_gui_clear_rgb(0, 0, 0);
    /* With radius 4 the top edge is border, the middle is fill, and x = 22 (x+w) is outside. */
    ol_fn_gui_draw_box(2, 2, 20, 16, 4, 2, rgba(10, 10, 10, 255), rgba(200, 200, 200, 255));
    CHECK_INT(pixel(12, 2), 0xFFC8C8C8u);
    CHECK_INT(pixel(12, 10), 0xFF0A0A0Au);
    CHECK_INT(pixel(22, 10), 0xFF000000u);

    ol_fn_gui_clear_rgb(0, 0, 0);
    /* Pressed shows the base colour at 0.8: (100,50,250) becomes (80,40,200). */
    pointer(5, 5, true);
    CHECK(ol_fn_ui_button_styled(2, 2, 20, 10, 0, 0, rgba(100, 50, 250, 255), rgba(0, 0, 0, 0), rgba(0, 0, 0, 255),
                                 S("")));
    CHECK_INT(pixel(10, 8), 0xFF5028C8u);
    /* Hover adds 30 to each part and clamps: (130,80,280) becomes (130,80,255). */
    pointer(5, 5, false);
    CHECK(!ol_fn_ui_button_styled(2, 2, 20, 10, 0, 0, rgba(100, 50, 250, 255), rgba(0, 0, 0, 0), rgba(0, 0, 0, 255),
                                  S("")));
    CHECK_INT(pixel(10, 8), 0xFF8250FFu);
    /* Away from the button, the base colour is shown as given. */
    pointer(40, 40, false);
    ol_fn_ui_button_styled(2, 2, 20, 10, 0, 0, rgba(100, 50, 250, 255), rgba(0, 0, 0, 0), rgba(0, 0, 0, 255), S(""));
    CHECK_INT(pixel(10, 8), 0xFF6432FAu);

    pointer(0, 0, false);
    ol_fn_gui_clear_rgb(0, 0, 0);
    /* Progress 0 draws the off look and returns the value given. */
    CHECK(!ol_fn_ui_switch_animated(2, 2, 0, 0, false, 0.0));
    CHECK_INT(pixel(2 + 13, 2 + 13), 0xFFFFFFFFu);
    CHECK_INT(pixel(2 + 38, 2 + 13), 0xFF475569u);
    ol_fn_gui_clear_rgb(0, 0, 0);
    /* Progress 7.0 draws the fully on look, with the knob at the right end. */
    CHECK(ol_fn_ui_switch_animated(2, 2, 0, 0, true, 7.0));
    CHECK_INT(pixel(2 + 37, 2 + 13), 0xFFFFFFFFu);
    CHECK_INT(pixel(2 + 10, 2 + 13), 0xFF10B981u);
    /* (52,28) is outside the hit area, so the click keeps the value, and a NaN progress is
       accepted. */
    pointer(52, 28, true);
    CHECK(ol_fn_ui_switch_animated(2, 2, 0, 0, true, NAN));
    pointer(51, 27, false);
    /* A fresh click at (50,26) lands inside and flips true to false. */
    pointer(50, 26, true);
    CHECK(!ol_fn_ui_switch_animated(2, 2, 0, 0, true, 0.5));
}

/* Every widget and shape with coordinates, sizes and values at the ends of
   the Int range: nothing to see, nothing undefined (the test also runs this
   under the undefined-behaviour sanitizer). */
static void test_extreme_arguments(void) {
    /* Each argument takes one of the four ends, and all 16 pairs run. Positions alternate a and b,
       so each parameter sees both extremes and mixed signs. */
    const int64_t ends[] = {INT64_MIN, -1, 0, INT64_MAX};
    ol_string_t label = S("x");
    for (size_t i = 0; i < 4; i++) {
        for (size_t j = 0; j < 4; j++) {
            int64_t a = ends[i], b = ends[j];
            ol_struct_Color odd = rgba(a, b, a, b);
            pointer(a, b, true);
            ol_fn_ui_button(a, b, a, b, label);
            ol_fn_ui_checkbox(a, b, label, true);
            ol_fn_ui_slider_int(a, b, a, b, a, b, a);
            ol_fn_ui_slider_int(a, b, b, a, b, a, b);
            ol_fn_ui_panel(a, b, b, a, odd, odd);
            ol_fn_ui_progress_bar(a, b, a, b, a, odd);
            ol_fn_ui_layout_begin_column(a, b, a);
            ol_fn_ui_layout_advance(b, a);
            ol_fn_ui_card(a, b, a, b, a, b, odd, odd);
            ol_fn_ui_button_modern(a, b, b, a, b, label);
            ol_fn_ui_toggle_switch(a, b, false);
            ol_fn_ui_slider_modern(a, b, a, b, a, b);
            ol_fn_ui_slider_styled(b, a, b, a, b, a, odd, odd, odd);
            ol_fn_ui_badge(a, b, label, odd, odd);
            ol_fn_ui_button_styled(a, b, a, b, a, 3, odd, odd, odd, label);
            ol_fn_ui_switch_animated(a, b, a, b, true, (double)a);
            ol_fn_gui_draw_box(a, b, b, a, 0, 3, odd, odd);
            ol_fn_gui_draw_box(b, a, a, b, a, b, odd, odd);
            ol_fn_gui_draw_rounded_rect(a, b, b, a, b, odd);
            ol_fn_gui_draw_rounded_rect_outline(a, b, b, a, b, a, odd);
            ol_fn_gui_draw_shadow(a, b, b, a, b, a, odd);
            ol_fn_gui_draw_gradient_rect(a, b, b, a, odd, odd, true);
            ol_fn_gui_draw_circle_aa(a, b, b, odd);
            ol_fn_gui_draw_capsule_aa(a, b, b, a, b, odd);
            ol_fn_gui_draw_line_aa(a, b, b, a, a, odd);
            ol_fn_gui_draw_circle_rgb(a, b, b, a, b, a);
            ol_fn_gui_draw_line_rgb(a, b, b, a, a, b, a);
            ol_fn_gui_draw_text_font_rgb(label, a, b, a, b, a, b, a);
            ol_fn_gui_draw_text_font_rgb(label, a, b, b, 4, a, b, a);
            /* The font setters get the extremes too; the defaults are restored after the loop for
               the tests that follow. */
            ol_fn_gui_set_font_size(a);
            ol_fn_gui_set_font_family(b);
        }
    }
    ol_fn_gui_set_font_size(18);
    ol_fn_gui_set_font_family(0);
    pointer(0, 0, false);
    /* The only checks here are that the calls return and the frame still exists. */
    CHECK(ol_gui_framebuffer != NULL);
}

static void test_frames_and_close(void) {
    double before = ol_fn_time_get_time_sec();
    int64_t ticks = ol_fn_time_get_ticks_ms();
    /* Sleeping for 0 or -1 ms returns at once. The 5 ms sleep must move the tick count by at least
       4, allowing for clock granularity. */
    ol_fn_time_sleep_ms(0);
    ol_fn_time_sleep_ms(-1);
    ol_fn_time_sleep_ms(5);
    CHECK(ol_fn_time_get_ticks_ms() >= ticks + 4);
    CHECK(ol_fn_time_get_time_sec() > before);
    /* With no earlier frame, the first delta is reported as exactly 1/60. */
    ol_fn_gui_begin_frame();
    CHECK_DOUBLE(ol_fn_gui_get_delta_time(), 1.0 / 60.0);
    ol_fn_gui_end_frame();
    /* This delta spans the previous begin/end pair, so more than 10 ms must have passed in
       end_frame. */
    ol_fn_gui_begin_frame();
    CHECK(ol_fn_gui_get_delta_time() > 0.010);
    CHECK_INT(ol_fn_gui_get_fps(), 60);
    ol_fn_gui_end_frame();

    /* The wheel value is reported once and then reset to 0. */
    ol_gui_mouse_wheel = 3;
    CHECK_INT(ol_fn_gui_get_mouse_wheel(), 3);
    CHECK_INT(ol_fn_gui_get_mouse_wheel(), 0);
    /* Key indices 512, 600 and -1, and mouse buttons 8 and -1, are out of range and read as not
       down. */
    ol_gui_keys_down[65] = true;
    CHECK(ol_fn_gui_is_key_down(65));
    CHECK(!ol_fn_gui_is_key_down(512));
    CHECK(!ol_fn_gui_is_key_down(-1));
    CHECK(!ol_fn_gui_is_key_pressed(600));
    ol_gui_mouse_buttons[2] = true;
    CHECK(ol_fn_gui_is_mouse_button_down(2));
    CHECK(!ol_fn_gui_is_mouse_button_down(8));
    CHECK(!ol_fn_gui_is_mouse_button_down(-1));
    ol_gui_mouse_buttons[2] = false;
    ol_gui_keys_down[65] = false;
    /* Polling derives the click from the button and the previous state: the first poll after a
       press reports a click, the next does not. */
    ol_gui_mouse_buttons[0] = true;
    ol_gui_prev_mouse_down = false;
    ol_fn_gui_poll_events();
    CHECK(ol_fn_gui_is_mouse_clicked());
    ol_fn_gui_poll_events();
    CHECK(!ol_fn_gui_is_mouse_clicked());
    ol_gui_mouse_buttons[0] = false;
    ol_fn_gui_poll_events();
    ol_gui_mouse_x = 7;
    ol_gui_mouse_y = 9;
    CHECK_INT(ol_fn_gui_get_mouse_x(), 7);
    CHECK_INT(ol_fn_gui_get_mouse_y(), 9);

    ol_fn_audio_play_tone(0, 10);
    ol_fn_audio_play_sound(S(""));
    ol_fn_audio_stop_all();
    ol_fn_gui_set_window_title(S("renamed"));

    /* Closing frees the frame and zeroes the size. Drawing, text and widgets after that do
       nothing, and a second close is allowed. */
    ol_fn_gui_close_window();
    CHECK(ol_fn_gui_window_should_close());
    CHECK(ol_gui_framebuffer == NULL);
    CHECK_INT(ol_fn_gui_get_window_width(), 0);
    CHECK_INT(ol_fn_gui_get_window_height(), 0);
    ol_fn_gui_clear_rgb(1, 2, 3);
    ol_fn_gui_draw_rect_rgb(0, 0, 5, 5, 1, 2, 3);
    ol_fn_gui_draw_text_rgb(S("x"), 0, 0, 1, 1, 2, 3);
    ol_fn_ui_button_modern(0, 0, 10, 10, 2, S("x"));
    ol_fn_gui_close_window();
}

#ifdef _WIN32
/* Messages sent to the real window reach the state through the window procedure. */
static void test_window_messages(void) {
    CHECK(ol_gui_hwnd != NULL);
    /* A title is any text: the window holds its characters, not what the
       ANSI code page makes of them. */
    wchar_t title[64];
    /* The title given at init is read back as UTF-16. */
    CHECK(GetWindowTextW(ol_gui_hwnd, title, 64) > 0 && wcscmp(title, L"Orlith harness") == 0);
    /* A UTF-8 title must reach the window as the same characters, read back as UTF-16. */
    ol_fn_gui_set_window_title(S("\xCF\x89-caf\xC3\xA9 \xE2\x82\xAC"));
    CHECK(GetWindowTextW(ol_gui_hwnd, title, 64) > 0 && wcscmp(title, L"\u03C9-caf\u00E9 \u20AC") == 0);
    /* Posted messages wait in the queue until poll_events drains them, so one poll below sees them
       all. */
    PostMessageA(ol_gui_hwnd, WM_MOUSEMOVE, 0, MAKELPARAM(10, 20));
    PostMessageA(ol_gui_hwnd, WM_LBUTTONDOWN, 0, MAKELPARAM(10, 20));
    PostMessageA(ol_gui_hwnd, WM_RBUTTONDOWN, 0, 0);
    PostMessageA(ol_gui_hwnd, WM_KEYDOWN, 0x41, 0);
    PostMessageA(ol_gui_hwnd, WM_MOUSEWHEEL, MAKEWPARAM(0, 240), 0);
    ol_fn_gui_poll_events();
    CHECK_INT(ol_fn_gui_get_mouse_x(), 10);
    CHECK_INT(ol_fn_gui_get_mouse_y(), 20);
    CHECK(ol_fn_gui_is_mouse_button_down(0));
    CHECK(ol_fn_gui_is_mouse_button_down(1));
    CHECK(ol_fn_gui_is_mouse_clicked());
    CHECK(ol_fn_gui_is_key_down(0x41));
    CHECK(ol_fn_gui_is_key_pressed(0x41));
    /* The wheel delta of 240 is two notches of 120. */
    CHECK_INT(ol_fn_gui_get_mouse_wheel(), 2);
    /* A second key-down while the key is held keeps it down but is not a new press. */
    PostMessageA(ol_gui_hwnd, WM_KEYDOWN, 0x41, 0);
    PostMessageA(ol_gui_hwnd, WM_LBUTTONUP, 0, 0);
    PostMessageA(ol_gui_hwnd, WM_RBUTTONUP, 0, 0);
    ol_fn_gui_poll_events();
    CHECK(ol_fn_gui_is_key_down(0x41));
    CHECK(!ol_fn_gui_is_key_pressed(0x41));
    CHECK(!ol_fn_gui_is_mouse_button_down(0));
    CHECK(!ol_fn_gui_is_mouse_button_down(1));
    PostMessageA(ol_gui_hwnd, WM_KEYUP, 0x41, 0);
    ol_fn_gui_poll_events();
    CHECK(!ol_fn_gui_is_key_down(0x41));
    CHECK(!ol_fn_gui_window_should_close());
    /* WM_CLOSE sets the close flag, which is cleared by hand so the picture's frame can still run. */
    PostMessageA(ol_gui_hwnd, WM_CLOSE, 0, 0);
    ol_fn_gui_poll_events();
    CHECK(ol_fn_gui_window_should_close());
    ol_gui_should_close = false;
    /* Three full frames are presented to the real window. */
    for (int i = 0; i < 3; i++) {
        ol_fn_gui_poll_events();
        ol_fn_gui_begin_frame();
        ol_fn_gui_clear_rgb(20, 40, 60);
        ol_fn_gui_end_frame();
    }
    /* Button state left by the posted messages is cleared before the picture's widgets run. */
    ol_gui_mouse_buttons[0] = false;
    ol_gui_prev_mouse_down = false;
}
#endif

/* The picture kept by the test: widgets and shapes in one frame. */
static void draw_picture(const char* path) {
    /* The picture uses its own 320x200 window; the earlier close left the frame freed. */
    CHECK_INT(ol_fn_gui_init_window(320, 200, S("Orlith harness")), 1);
    CHECK(ol_gui_framebuffer != NULL);
#ifdef _WIN32
    test_window_messages();
#endif
    pointer(0, 0, false);
    ol_fn_gui_clear_rgb(15, 23, 42);
    ol_fn_gui_draw_gradient_rect(0, 0, 320, 40, rgba(14, 165, 233, 255), rgba(99, 102, 241, 255), false);
    ol_fn_gui_draw_text_font_rgb(S("Orlith native"), 10, 8, 1, 0, 255, 255, 255);
    ol_fn_gui_draw_text_font_rgb(S("sans serif mono bold"), 10, 48, 1, 0, 226, 232, 240);
    ol_fn_gui_draw_text_font_rgb(S("Serif AB 1"), 10, 62, 1, 1, 226, 232, 240);
    ol_fn_gui_draw_text_font_rgb(S("Mono {0=7}"), 100, 62, 1, 2, 226, 232, 240);
    ol_fn_gui_draw_text_font_rgb(S("Bold"), 200, 62, 2, 3, 250, 204, 21);
    ol_fn_ui_card(10, 80, 140, 60, 10, 4, rgba(30, 41, 59, 255), rgba(71, 85, 105, 255));
    ol_fn_ui_button_modern(20, 92, 120, 28, 8, S("Modern"));
    ol_fn_ui_toggle_switch(170, 84, true);
    ol_fn_ui_toggle_switch(230, 84, false);
    ol_fn_ui_slider_modern(170, 125, 130, 40, 0, 100);
    ol_fn_ui_badge(170, 150, S("badge"), rgba(16, 185, 129, 255), rgba(255, 255, 255, 255));
    ol_fn_gui_draw_box(240, 150, 60, 30, 0, 2, rgba(51, 65, 85, 255), rgba(250, 204, 21, 255));
    ol_fn_ui_button(10, 150, 80, 24, S("Button"));
    ol_fn_ui_checkbox(100, 152, S("on"), true);
    ol_fn_ui_progress_bar(10, 182, 140, 10, 65, rgba(6, 182, 212, 255));
    ol_fn_gui_draw_circle_aa(300, 60, 12, rgba(244, 63, 94, 200));
    ol_fn_gui_draw_line_aa(160, 190, 310, 100, 3, rgba(255, 255, 255, 160));
    ol_fn_gui_draw_line_rgb(160, 195, 310, 105, 255, 0, 0);
    ol_fn_gui_draw_circle_rgb(280, 30, 6, 255, 255, 0);
    ol_fn_ui_switch_animated(250, 110, 50, 0, true, 0.5);
    /* Binary PPM: a text header, then 3 bytes per pixel. Red comes from bits 16..23, green from
       bits 8..15 and blue from bits 0..7; the alpha byte is dropped. */
    FILE* f = fopen(path, "wb");
    fprintf(f, "P6\n%d %d\n255\n", ol_gui_width, ol_gui_height);
    for (size_t i = 0; i < (size_t)ol_gui_width * (size_t)ol_gui_height; i++) {
        uint32_t p = ol_gui_framebuffer[i];
        unsigned char rgb[3] = {(unsigned char)(p >> 16), (unsigned char)(p >> 8), (unsigned char)p};
        fwrite(rgb, 1, 3, f);
    }
    fclose(f);
    /* The frame is presented only after it has been written out. */
    ol_fn_gui_end_frame();
}

int main(int argc, char** argv) {
#ifdef _WIN32
    WSADATA wsa_data;
    WSAStartup(MAKEWORD(2, 2), &wsa_data);
#endif
    /* The runtime's argument functions read these saved values. */
    ol_saved_argc = argc;
    ol_saved_argv = argv;
    if (argc != 2) {
        fprintf(stderr, "usage: gui_harness <frame.ppm>\n");
        return 2;
    }
    /* Before any window exists, drawing does nothing and a button returns false. */
    CHECK(ol_gui_framebuffer == NULL);
    ol_fn_gui_draw_rect_rgb(0, 0, 5, 5, 1, 2, 3);
    CHECK(!ol_fn_ui_button(0, 0, 5, 5, S("x")));
    /* Order matters: the tests share window, font and pointer state. frames_and_close closes the
       window, and draw_picture opens a new one. */
    test_window_and_raw_drawing();
    test_fonts_and_text();
    test_widgets();
    test_smooth();
    test_styled_widgets();
    test_extreme_arguments();
    test_frames_and_close();
    draw_picture(argv[1]);
    /* Closes the picture's window before the report. */
    ol_fn_gui_close_window();
    return harness_report("gui runtime");
}
