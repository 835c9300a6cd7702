// The 2D drawing primitives. They paint into a pixel buffer the caller owns
// (0xAARRGGBB, row-major, `width` pixels per row), clip to it, allocate
// nothing and never fail. A buffer holding fewer than width × height pixels
// draws nothing (gui::clear excepted, which ignores the sizes).
//
// Stored primitives write the colour unchanged, alpha included; blended ones
// mix by coverage × the colour's alpha and leave the pixel opaque.
#pragma once

#include <cstdint>
#include <span>

namespace orlith::gui {

using Pixels = std::span<std::uint32_t>;

void clear(Pixels pixels, std::uint32_t colour);

void draw_rect(Pixels pixels, std::uint64_t width, std::uint64_t height, std::int64_t x, std::int64_t y,
               std::int64_t w, std::int64_t h, std::uint32_t colour);

// One-pixel line by the integer Bresenham walk; both end points included.
void draw_line(Pixels pixels, std::uint64_t width, std::uint64_t height, std::int64_t x0, std::int64_t y0,
               std::int64_t x1, std::int64_t y1, std::uint32_t colour);

// Filled disc without anti-aliasing.
void draw_circle(Pixels pixels, std::uint64_t width, std::uint64_t height, std::int64_t cx, std::int64_t cy,
                 std::int64_t radius, std::uint32_t colour);

void draw_circle_aa(Pixels pixels, std::uint64_t width, std::uint64_t height, std::int64_t cx,
                    std::int64_t cy, std::int64_t radius, std::uint32_t colour);

// A thick segment with round caps; radius 0 is the one-pixel stored line.
void draw_capsule_aa(Pixels pixels, std::uint64_t width, std::uint64_t height, std::int64_t x0,
                     std::int64_t y0, std::int64_t x1, std::int64_t y1, std::int64_t radius,
                     std::uint32_t colour);

// The capsule whose radius follows from a line thickness.
void draw_line_aa(Pixels pixels, std::uint64_t width, std::uint64_t height, std::int64_t x0, std::int64_t y0,
                  std::int64_t x1, std::int64_t y1, std::int64_t thickness, std::uint32_t colour);

// The capsule radius of a line thickness: 2 or less gives 1, 3 and 4 give 2, ...
std::int64_t line_thickness_radius(std::int64_t thickness);

void draw_rounded_rect(Pixels pixels, std::uint64_t width, std::uint64_t height, std::int64_t x,
                       std::int64_t y, std::int64_t w, std::int64_t h, std::int64_t radius,
                       std::uint32_t colour);

void draw_rounded_rect_outline(Pixels pixels, std::uint64_t width, std::uint64_t height, std::int64_t x,
                               std::int64_t y, std::int64_t w, std::int64_t h, std::int64_t radius,
                               std::int64_t thickness, std::uint32_t colour);

void draw_gradient_rect(Pixels pixels, std::uint64_t width, std::uint64_t height, std::int64_t x,
                        std::int64_t y, std::int64_t w, std::int64_t h, std::uint32_t colour1,
                        std::uint32_t colour2, bool vertical);

// A soft drop shadow: three translucent rounded rectangles grown around the
// box and moved down by round(0.4 × blur).
void draw_shadow(Pixels pixels, std::uint64_t width, std::uint64_t height, std::int64_t x, std::int64_t y,
                 std::int64_t w, std::int64_t h, std::int64_t radius, std::int64_t blur,
                 std::uint32_t colour);

}  // namespace orlith::gui
