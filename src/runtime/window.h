// The window, frame-timing, input and colour rules of the drawing built-ins,
// shared by both engines. Everything works on a WindowState the engine owns;
// the drawing itself is gui/draw.h and gui/text.h on the state's pixels.
#pragma once

#include <cstdint>
#include <string_view>

#include "gui/draw.h"
#include "runtime/window_state.h"

namespace orlith::runtime {

// Colour components as a program gives them, not yet clamped.
struct ColorParts {
    std::int64_t r = 0;
    std::int64_t g = 0;
    std::int64_t b = 0;
    std::int64_t a = 255;
};

// A missing or unusable colour argument.
inline constexpr ColorParts kOpaqueBlack{};

// Each component clamped to 0..255, packed as 0xAARRGGBB.
std::uint32_t pack_color(const ColorParts& c);
// Red, green and blue clamped to 0..255 with alpha 255.
std::uint32_t pack_rgb(std::int64_t r, std::int64_t g, std::int64_t b);

// The state's pixels as a drawing target.
inline gui::Pixels frame_pixels(WindowState& s) { return s.pixels; }

// The state's pixels with their sizes, as every primitive takes them.
struct FrameTarget {
    gui::Pixels pixels;
    std::uint64_t width, height;
};
inline FrameTarget frame_target(WindowState& s) {
    return {s.pixels, static_cast<std::uint64_t>(s.width), static_cast<std::uint64_t>(s.height)};
}

// The largest frame buffer a window may have, in pixels.
inline constexpr std::int64_t kMaxWindowPixels = std::int64_t{1} << 26;

// Sizes below 1 become 1. Replaces the pixels by a cleared buffer and opens
// the window; gives 1. A size whose pixel count exceeds kMaxWindowPixels or
// cannot be allocated keeps the previous window and gives 0.
std::int64_t init_window(WindowState& s, std::int64_t width, std::int64_t height);

bool window_should_close(const WindowState& s);
void close_window(WindowState& s);

// Measures the frame delta and, once a second, the frames per second.
void begin_frame(WindowState& s);

// The flag of mouse button `button`; numbers outside 0..7 read button 0.
bool is_mouse_button_down(const WindowState& s, std::int64_t button);
// The wheel movement since the last call; the wheel is then reset.
std::int64_t take_mouse_wheel(WindowState& s);

// Stores the colour in every pixel / in one pixel (nothing outside).
void clear_window(WindowState& s, std::uint32_t colour);
void draw_pixel(WindowState& s, std::int64_t x, std::int64_t y, std::uint32_t colour);

// The font settings the built-ins set: sizes are clamped to 6..144 and
// negative font ids become 0.
void set_font_size(std::int64_t size);
void set_font_family(std::int64_t id);

// Text at scale 1 in the active font family, as the widgets draw labels.
void draw_label(WindowState& s, std::string_view text, std::int64_t x, std::int64_t y, std::uint32_t colour);

}  // namespace orlith::runtime
