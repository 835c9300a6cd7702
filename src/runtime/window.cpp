/*
 * Implements the window, timing, input and colour rules on a WindowState. init_window sizes and
 * clears the frame buffer; begin_frame measures the frame delta and, once a second, the frames per
 * second; the pixel and label functions write into that same buffer. Colours reach the buffer
 * packed as 0xAARRGGBB after each component is clamped. Only init_window changes width, height and
 * the buffer, and it changes them together.
 */
#include "runtime/window.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "gui/text.h"

namespace orlith::runtime {
namespace {

// Values below 0 become 0 and values above 255 become 255, so 300 gives 255 and -4 gives 0.
std::uint32_t clamp_channel(std::int64_t v) { return static_cast<std::uint32_t>(std::clamp<std::int64_t>(v, 0, 255)); }

double seconds_between(WindowState::Clock::time_point from, WindowState::Clock::time_point to) {
    return std::chrono::duration<double>(to - from).count();
}

}  // namespace

std::uint32_t pack_color(const ColorParts& c) {
    return (clamp_channel(c.a) << 24) | (clamp_channel(c.r) << 16) | (clamp_channel(c.g) << 8) | clamp_channel(c.b);
}

std::uint32_t pack_rgb(std::int64_t r, std::int64_t g, std::int64_t b) { return pack_color({r, g, b, 255}); }

std::int64_t init_window(WindowState& s, std::int64_t width, std::int64_t height) {
    width = std::max<std::int64_t>(width, 1);
    height = std::max<std::int64_t>(height, 1);
    // Comparing height with kMaxWindowPixels / width avoids computing width * height before it is
    // known to fit; with width 8192 the largest allowed height is 8192.
    if (width > kMaxWindowPixels || height > kMaxWindowPixels / width) return 0;
    try {
        // The new buffer is built before the state is touched, so a failed allocation leaves the
        // previous pixels, sizes and open flag as they were.
        std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width * height), 0);
        s.pixels = std::move(pixels);
    } catch (const std::bad_alloc&) {
        return 0;
    }
    s.width = width;
    s.height = height;
    s.window_open = true;
    return 1;
}

bool window_should_close(const WindowState& s) { return !s.window_open; }
void close_window(WindowState& s) { s.window_open = false; }

void begin_frame(WindowState& s) {
    const auto now = WindowState::Clock::now();
    const double d = seconds_between(s.last_frame, now);
    // A delta that is not positive falls back to about one sixtieth of a second.
    s.delta_seconds = d > 0 ? d : 0.0166667;
    s.last_frame = now;
    s.frame_count += 1;
    const double e = seconds_between(s.fps_window_start, now);
    // frame_count counts frames since fps_window_start, so 120 frames over 2.0 seconds give fps
    // 60; the count and the window then restart.
    if (e >= 1.0) {
        s.fps = static_cast<std::int64_t>(std::round(static_cast<double>(s.frame_count) / e));
        s.frame_count = 0;
        s.fps_window_start = now;
    }
}

bool is_mouse_button_down(const WindowState& s, std::int64_t button) {
    return s.mouse_buttons[button >= 0 && button < 8 ? static_cast<std::size_t>(button) : 0];
}

std::int64_t take_mouse_wheel(WindowState& s) {
    const std::int64_t wheel = s.mouse_wheel;
    s.mouse_wheel = 0;
    return wheel;
}

void clear_window(WindowState& s, std::uint32_t colour) { gui::clear(s.pixels, colour); }

void draw_pixel(WindowState& s, std::int64_t x, std::int64_t y, std::uint32_t colour) {
    if (x < 0 || y < 0 || x >= s.width || y >= s.height) return;
    // The index is computed only after both coordinates pass the bounds check, and the size test
    // also covers a buffer shorter than width * height.
    const std::size_t index = static_cast<std::size_t>(y) * static_cast<std::size_t>(s.width) + static_cast<std::size_t>(x);
    if (index < s.pixels.size()) s.pixels[index] = colour;
}

void set_font_size(std::int64_t size) { gui::set_active_font_size(std::clamp<std::int64_t>(size, 6, 144)); }
void set_font_family(std::int64_t id) { gui::set_active_font_family(std::max<std::int64_t>(id, 0)); }

void draw_label(WindowState& s, std::string_view text, std::int64_t x, std::int64_t y, std::uint32_t colour) {
    gui::draw_text_font(s.pixels, static_cast<std::uint64_t>(s.width), static_cast<std::uint64_t>(s.height), text, x,
                        y, 1, gui::active_font_family(), colour);
}

}  // namespace orlith::runtime
