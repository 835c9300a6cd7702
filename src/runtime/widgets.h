// The immediate-mode widgets and the layout cursor, shared by both engines.
// A widget draws into the window state's pixels and answers from its mouse
// state; nothing but the layout cursor persists between calls. Sums of a
// program's coordinates wrap like Int.
#pragma once

#include <cstdint>
#include <string_view>

#include "runtime/window.h"
#include "runtime/window_state.h"

namespace orlith::runtime {

// Layout: the column form advances down, the row form across.
void layout_begin(WindowState& s, std::int64_t x, std::int64_t y, std::int64_t spacing, bool vertical);
void layout_advance(WindowState& s, std::int64_t w, std::int64_t h);

// Widgets that only answer.
bool button_hit(const WindowState& s, std::int64_t x, std::int64_t y, std::int64_t w, std::int64_t h);
bool checkbox(const WindowState& s, std::int64_t x, std::int64_t y, bool checked);
std::int64_t slider_int(const WindowState& s, std::int64_t x, std::int64_t y, std::int64_t w, std::int64_t h,
                        std::int64_t value, std::int64_t min, std::int64_t max);

// Widgets that draw.
void card(WindowState& s, std::int64_t x, std::int64_t y, std::int64_t w, std::int64_t h, std::int64_t radius,
          std::int64_t elevation, const ColorParts& fill, const ColorParts& border);
void badge(WindowState& s, std::int64_t x, std::int64_t y, std::string_view text, const ColorParts& background,
           const ColorParts& text_colour);
bool button_modern(WindowState& s, std::int64_t x, std::int64_t y, std::int64_t w, std::int64_t h,
                   std::int64_t radius, std::string_view label);
bool button_styled(WindowState& s, std::int64_t x, std::int64_t y, std::int64_t w, std::int64_t h,
                   std::int64_t radius, std::int64_t border_width, const ColorParts& background,
                   const ColorParts& border, const ColorParts& text_colour, std::string_view label);
bool toggle_switch(WindowState& s, std::int64_t x, std::int64_t y, bool on);
bool switch_animated(WindowState& s, std::int64_t x, std::int64_t y, std::int64_t w, std::int64_t h, bool on,
                     double progress);
std::int64_t slider_modern(WindowState& s, std::int64_t x, std::int64_t y, std::int64_t w, std::int64_t value,
                           std::int64_t min, std::int64_t max);
std::int64_t slider_styled(WindowState& s, std::int64_t x, std::int64_t y, std::int64_t w, std::int64_t value,
                           std::int64_t min, std::int64_t max, const ColorParts& fill, const ColorParts& track,
                           const ColorParts& knob);

// A filled box with an optional border drawn inside it: square corners
// below radius 1 (the border as `border_width` rings), rounded ones from 1.
void draw_box(WindowState& s, std::int64_t x, std::int64_t y, std::int64_t w, std::int64_t h, std::int64_t radius,
              std::int64_t border_width, const ColorParts& fill, const ColorParts& border);

}  // namespace orlith::runtime
