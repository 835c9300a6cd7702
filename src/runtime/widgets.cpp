/*
 * Draws immediate-mode widgets into a WindowState's pixel buffer and decides their interaction
 * from its mouse fields. Each widget call tests the current mouse position, button and click,
 * picks colours, paints through Painter's wrappers over gui/draw.h, and returns the new hit,
 * toggle or slider value for the caller to keep and pass back on the next call. The only state
 * written here besides pixels is the layout cursor: layout_begin stores position, spacing and
 * direction, and layout_advance moves the cursor using them. Coordinate arithmetic goes through
 * add, sub, mul and div so that extreme Int arguments wrap instead of overflowing, while
 * rect_border and saturate work in 128-bit values.
 */
#include "runtime/widgets.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "gui/draw.h"

namespace orlith::runtime {
namespace {

using Wide = __int128;

// Int arithmetic: two's complement wrap-around.
std::int64_t add(std::int64_t a, std::int64_t b) {
    // Going through uint64_t makes overflow defined: INT64_MAX plus 1 gives INT64_MIN.
    return static_cast<std::int64_t>(static_cast<std::uint64_t>(a) + static_cast<std::uint64_t>(b));
}
std::int64_t sub(std::int64_t a, std::int64_t b) {
    return static_cast<std::int64_t>(static_cast<std::uint64_t>(a) - static_cast<std::uint64_t>(b));
}
std::int64_t mul(std::int64_t a, std::int64_t b) {
    return static_cast<std::int64_t>(static_cast<std::uint64_t>(a) * static_cast<std::uint64_t>(b));
}
// Int division toward zero; the one overflowing case wraps.
std::int64_t div(std::int64_t a, std::int64_t b) {
    // INT64_MIN / -1 would overflow, so -1 negates through sub, which wraps that case back to
    // INT64_MIN; every caller here divides by 2.
    if (b == -1) return sub(0, a);
    return a / b;
}

// Clamps a 128-bit result into the Int range instead of wrapping.
std::int64_t saturate(Wide v) {
    if (v > std::numeric_limits<std::int64_t>::max()) return std::numeric_limits<std::int64_t>::max();
    if (v < std::numeric_limits<std::int64_t>::min()) return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(v);
}

// Rounds halves away from zero, saturating; NaN gives 0.
std::int64_t round_int(double v) {
    if (std::isnan(v)) return 0;
    v = std::round(v);
    // The double literal rounds up to 2^63, so >= catches every value the cast could not hold;
    // -2^63 is exact.
    if (v >= 9223372036854775807.0) return std::numeric_limits<std::int64_t>::max();
    if (v <= -9223372036854775808.0) return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(v);
}

// Eight pixels per byte, not per character: "OK" is 16 wide, and a two-byte letter counts as 16.
std::int64_t label_width(std::string_view label) { return mul(8, static_cast<std::int64_t>(label.size())); }

// Half-open box: x = 10, w = 5 covers columns 10 to 14.
bool mouse_in(const WindowState& s, std::int64_t x, std::int64_t y, std::int64_t w, std::int64_t h) {
    return s.mouse_x >= x && s.mouse_x < add(x, w) && s.mouse_y >= y && s.mouse_y < add(y, h);
}

// The first mouse button held down, as opposed to mouse_clicked.
bool button0(const WindowState& s) { return s.mouse_buttons[0]; }

std::uint64_t uw(std::int64_t v) { return static_cast<std::uint64_t>(v); }

// The drawing primitives on the state's buffer.
struct Painter {
    WindowState& s;
    void rect(std::int64_t x, std::int64_t y, std::int64_t w, std::int64_t h, std::uint32_t c) {
        gui::draw_rect(s.pixels, uw(s.width), uw(s.height), x, y, w, h, c);
    }
    void line(std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1, std::uint32_t c) {
        gui::draw_line(s.pixels, uw(s.width), uw(s.height), x0, y0, x1, y1, c);
    }
    void rounded(std::int64_t x, std::int64_t y, std::int64_t w, std::int64_t h, std::int64_t r, std::uint32_t c) {
        gui::draw_rounded_rect(s.pixels, uw(s.width), uw(s.height), x, y, w, h, r, c);
    }
    void outline(std::int64_t x, std::int64_t y, std::int64_t w, std::int64_t h, std::int64_t r, std::int64_t t,
                 std::uint32_t c) {
        gui::draw_rounded_rect_outline(s.pixels, uw(s.width), uw(s.height), x, y, w, h, r, t, c);
    }
    void shadow(std::int64_t x, std::int64_t y, std::int64_t w, std::int64_t h, std::int64_t r, std::int64_t blur,
                std::uint32_t c) {
        gui::draw_shadow(s.pixels, uw(s.width), uw(s.height), x, y, w, h, r, blur, c);
    }
    void disc(std::int64_t cx, std::int64_t cy, std::int64_t r, std::uint32_t c) {
        gui::draw_circle_aa(s.pixels, uw(s.width), uw(s.height), cx, cy, r, c);
    }
};

// `n` rings of one-pixel lines inside the box, the outermost on its edge.
// Rings stop where they would cross over; only rings that can touch the
// buffer are drawn, so a huge border width costs no more than the buffer.
void rect_border(WindowState& s, std::int64_t x, std::int64_t y, std::int64_t w, std::int64_t h, std::int64_t n,
                 std::uint32_t colour) {
    // Right and bottom are the last pixels inside, inclusive: x = 10, w = 4 gives right = 13. Zero
    // or negative width or height leaves nothing to draw.
    const std::int64_t right = sub(add(x, w), 1);
    const std::int64_t bottom = sub(add(y, h), 1);
    if (n < 1 || x > right || y > bottom) return;
    // Ring k (0-based) lies at x + k, y + k, right - k, bottom - k while
    // x + k <= right - k and y + k <= bottom - k.
    const Wide last = std::min<Wide>({Wide{n} - 1, (Wide{right} - x) / 2, (Wide{bottom} - y) / 2});
    // The rings whose top, bottom, left or right line lies on the buffer.
    struct Range {
        Wide lo, hi;
    };
    // Ring k's top line is on the buffer when 0 <= y + k <= height - 1, i.e. k in [-y, height - 1
    // - y]; the bottom, left and right lines give the other three ranges the same way.
    Range ranges[] = {{-Wide{y}, Wide{s.height} - 1 - y},
                      {Wide{bottom} - (s.height - 1), Wide{bottom}},
                      {-Wide{x}, Wide{s.width} - 1 - x},
                      {Wide{right} - (s.width - 1), Wide{right}}};
    // Sorting by lower bound lets one sweep with `next` draw each ring once even when ranges
    // overlap.
    std::sort(std::begin(ranges), std::end(ranges), [](const Range& a, const Range& b) { return a.lo < b.lo; });
    Painter p{s};
    Wide next = 0;  // rings below `next` are done
    for (const Range& r : ranges) {
        Wide k = std::max(r.lo, next);
        const Wide hi = std::min(r.hi, last);
        for (; k <= hi; ++k) {
            const std::int64_t l = static_cast<std::int64_t>(x + k), t = static_cast<std::int64_t>(y + k);
            const std::int64_t rr = static_cast<std::int64_t>(right - k), b = static_cast<std::int64_t>(bottom - k);
            p.line(l, t, rr, t, colour);
            p.line(l, b, rr, b, colour);
            p.line(l, t, l, b, colour);
            p.line(rr, t, rr, b, colour);
        }
        // Raising `next` past the drawn rings keeps a later, overlapping range from repeating
        // them.
        next = std::max(next, hi + 1);
    }
}

// The fill and border of a box or a styled button.
void box(WindowState& s, std::int64_t x, std::int64_t y, std::int64_t w, std::int64_t h, std::int64_t radius,
         std::int64_t border_width, std::uint32_t fill, const ColorParts& border) {
    Painter p{s};
    // A border needs both a width of at least 1 and a visible alpha; a fully transparent border
    // colour draws nothing.
    const bool has_border = border_width >= 1 && border.a >= 1;
    // Square corners use the ring loop above; rounded ones use gui's outline with the border width
    // as thickness.
    if (radius < 1) {
        p.rect(x, y, w, h, fill);
        if (has_border) rect_border(s, x, y, w, h, border_width, pack_color(border));
    } else {
        p.rounded(x, y, w, h, radius, fill);
        if (has_border) p.outline(x, y, w, h, radius, border_width, pack_color(border));
    }
}

// A slider's new value: moved by a press within its reach, then raised to
// min and lowered to max (so min > max gives max).
std::int64_t slider_value(const WindowState& s, bool in_reach, std::int64_t x, std::int64_t w, std::int64_t value,
                          std::int64_t min, std::int64_t max) {
    // A press maps the mouse's position along the track to a value: x = 100, w = 200, mouse at 150
    // gives t = 0.25, and min 0, max 100 give 25. Positions past either end clamp to t = 0 or 1;
    // width below 1 ignores the press.
    if (in_reach && w >= 1 && button0(s)) {
        const double t = std::clamp(static_cast<double>(sub(s.mouse_x, x)) / static_cast<double>(w), 0.0, 1.0);
        value = add(min, round_int(static_cast<double>(sub(max, min)) * t));
    }
    if (value < min) value = min;
    if (value > max) value = max;
    return value;
}

// Colours of one slider look; knob_centre adds a small dot of fixed colour inside the knob.
struct SliderLook {
    std::uint32_t fill, track, knob;
    bool knob_centre;
};

std::int64_t slider(WindowState& s, std::int64_t x, std::int64_t y, std::int64_t w, std::int64_t value,
                    std::int64_t min, std::int64_t max, const SliderLook& look) {
    // Reach extends 9 pixels around the 8-pixel-high track, and down to y + 17, matching the knob
    // of radius 9 centred at y + 4.
    const bool in_reach = s.mouse_x >= sub(x, 9) && s.mouse_x <= add(add(x, w), 9) && s.mouse_y >= sub(y, 9) &&
                          s.mouse_y <= add(y, 17);
    const std::int64_t v = slider_value(s, in_reach, x, w, value, min, max);
    // With min >= max the fraction is 0, which keeps the knob at the left and avoids dividing by
    // zero.
    const double f = min < max ? static_cast<double>(sub(v, min)) / static_cast<double>(sub(max, min)) : 0.0;
    // Filled width: value 25 in 0 to 100 on w = 200 gives 50.
    const std::int64_t fill = round_int(f * static_cast<double>(w));
    Painter p{s};
    p.rounded(x, y, w, 8, 4, look.track);
    if (fill >= 1) p.rounded(x, y, fill, 8, 4, look.fill);
    const std::int64_t kx = add(x, fill);
    p.shadow(sub(kx, 9), sub(y, 5), 18, 18, 9, 4, 0x50000000u);
    p.disc(kx, add(y, 4), 9, look.knob);
    if (look.knob_centre) p.disc(kx, add(y, 4), 4, 0xFF06B6D4u);
    return v;
}

// brighten adds 30 capped at 255; darken keeps four fifths, truncated: 200 becomes 160, 255
// becomes 204.
std::int64_t brighten(std::int64_t c) { return std::min<std::int64_t>(saturate(Wide{c} + 30), 255); }
std::int64_t darken(std::int64_t c) { return saturate(Wide{c} * 8 / 10); }

}  // namespace

void layout_begin(WindowState& s, std::int64_t x, std::int64_t y, std::int64_t spacing, bool vertical) {
    s.layout_x = x;
    s.layout_y = y;
    s.layout_spacing = spacing;
    s.layout_vertical = vertical;
}

// Only one axis moves: in a column, y = 20, h = 30, spacing 10 gives y = 60 and w is ignored.
void layout_advance(WindowState& s, std::int64_t w, std::int64_t h) {
    if (s.layout_vertical) {
        s.layout_y = add(s.layout_y, add(h, s.layout_spacing));
    } else {
        s.layout_x = add(s.layout_x, add(w, s.layout_spacing));
    }
}

// True on a click and on every call while the button is held inside, so a held press keeps
// reporting hits.
bool button_hit(const WindowState& s, std::int64_t x, std::int64_t y, std::int64_t w, std::int64_t h) {
    return mouse_in(s, x, y, w, h) && (s.mouse_clicked || button0(s));
}

bool checkbox(const WindowState& s, std::int64_t x, std::int64_t y, bool checked) {
    // The hit box is a fixed 160 by 24 at the box's corner, and a held press flips the state on
    // every call.
    if (mouse_in(s, x, y, 160, 24) && (button0(s) || s.mouse_clicked)) return !checked;
    return checked;
}

// Draws nothing; h only widens the reach, 4 pixels above and below the row.
std::int64_t slider_int(const WindowState& s, std::int64_t x, std::int64_t y, std::int64_t w, std::int64_t h,
                        std::int64_t value, std::int64_t min, std::int64_t max) {
    const bool in_reach = s.mouse_x >= x && s.mouse_x <= add(x, w) && s.mouse_y >= sub(y, 4) &&
                          s.mouse_y <= add(add(y, h), 4);
    return slider_value(s, in_reach, x, w, value, min, max);
}

void card(WindowState& s, std::int64_t x, std::int64_t y, std::int64_t w, std::int64_t h, std::int64_t radius,
          std::int64_t elevation, const ColorParts& fill, const ColorParts& border) {
    Painter p{s};
    // Shadow blur is twice the elevation; the border is always one pixel.
    if (elevation >= 1) p.shadow(x, y, w, h, radius, mul(2, elevation), 0x64000000u);
    p.rounded(x, y, w, h, radius, pack_color(fill));
    p.outline(x, y, w, h, radius, 1, pack_color(border));
}

void badge(WindowState& s, std::int64_t x, std::int64_t y, std::string_view text, const ColorParts& background,
           const ColorParts& text_colour) {
    Painter p{s};
    // A pill: label width plus 8 pixels padding each side, 22 high, radius 11 for full round ends.
    p.rounded(x, y, add(label_width(text), 16), 22, 11, pack_color(background));
    draw_label(s, text, add(x, 8), add(y, 7), pack_color(text_colour));
}

bool button_modern(WindowState& s, std::int64_t x, std::int64_t y, std::int64_t w, std::int64_t h,
                   std::int64_t radius, std::string_view label) {
    Painter p{s};
    bool result = false;
    std::uint32_t fill = 0xFF1E293Bu;
    if (!mouse_in(s, x, y, w, h)) {
        p.shadow(x, y, w, h, radius, 4, 0x3C000000u);
    } else {
        // Unlike button_hit, only a click counts; a held button only changes the look.
        result = s.mouse_clicked;
        if (button0(s)) {
            fill = 0xFF0EA5E9u;
        } else {
            p.shadow(x, y, w, h, radius, 6, 0x780EA5E9u);
            fill = 0xFF38BDF8u;
        }
    }
    p.rounded(x, y, w, h, radius, fill);
    p.outline(x, y, w, h, radius, 1, 0xFF334155u);
    // Centres the 8-pixel-high label: w = 120 with "OK" (16 wide) puts it at x + 52, and h = 36 at
    // y + 14.
    draw_label(s, label, add(x, div(sub(w, label_width(label)), 2)), add(y, div(sub(h, 8), 2)), 0xFFFFFFFFu);
    return result;
}

bool button_styled(WindowState& s, std::int64_t x, std::int64_t y, std::int64_t w, std::int64_t h,
                   std::int64_t radius, std::int64_t border_width, const ColorParts& background,
                   const ColorParts& border, const ColorParts& text_colour, std::string_view label) {
    ColorParts c = background;
    bool result = false;
    if (mouse_in(s, x, y, w, h)) {
        result = s.mouse_clicked;
        if (button0(s)) {
            c.r = darken(c.r);
            c.g = darken(c.g);
            c.b = darken(c.b);
        } else {
            // The hover glow takes the background's RGB with a fixed alpha of 0x64.
            const std::uint32_t rgb = pack_color(c) & 0x00FFFFFFu;
            Painter{s}.shadow(x, y, w, h, radius, 4, 0x64000000u | rgb);
            c.r = brighten(c.r);
            c.g = brighten(c.g);
            c.b = brighten(c.b);
        }
    }
    box(s, x, y, w, h, radius, border_width, pack_color(c), border);
    draw_label(s, label, add(x, div(sub(w, label_width(label)), 2)), add(y, div(sub(h, 8), 2)),
               pack_color(text_colour));
    return result;
}

bool toggle_switch(WindowState& s, std::int64_t x, std::int64_t y, bool on) {
    bool state = on;
    // A 48 by 26 hit box that flips only on a click, never on a held button.
    if (s.mouse_x >= x && s.mouse_x < add(x, 48) && s.mouse_y >= y && s.mouse_y <= add(y, 25) && s.mouse_clicked)
        state = !state;
    Painter p{s};
    p.rounded(x, y, 48, 26, 13, state ? 0xFF10B981u : 0xFF475569u);
    // Knob centre at 13 off, 35 on, inside the 48-wide track.
    const std::int64_t kx = add(x, state ? 35 : 13);
    p.shadow(sub(kx, 10), add(y, 3), 20, 20, 10, 2, 0x50000000u);
    p.disc(kx, add(y, 13), 10, 0xFFFFFFFFu);
    return state;
}

bool switch_animated(WindowState& s, std::int64_t x, std::int64_t y, std::int64_t w, std::int64_t h, bool on,
                     double progress) {
    // NaN progress counts as 0; other values clamp to [0, 1].
    const double pr = std::isnan(progress) ? 0.0 : std::clamp(progress, 0.0, 1.0);
    bool state = on;
    if (s.mouse_x >= x && s.mouse_x < add(x, w) && s.mouse_y >= y && s.mouse_y <= sub(add(y, h), 1) &&
        s.mouse_clicked)
        state = !state;
    // Blends each track channel from the off colour to the on colour: at progress 0.5, red 71 and
    // 16 give 43.5, rounded to 44.
    auto mix = [&](double off_value, double on_value) { return round_int(off_value * (1.0 - pr) + on_value * pr); };
    const std::uint32_t track = pack_color({mix(71, 16), mix(85, 185), mix(105, 129), 255});
    Painter p{s};
    p.rounded(x, y, w, h, div(h, 2), track);
    std::int64_t r = div(sub(h, 6), 2);
    // Knob radius leaves 3 pixels of track above and below: h = 26 gives 10; any h below 10 gives
    // radius 1.
    if (r < 2) r = 1;
    const double left = static_cast<double>(add(x, div(h, 2)));
    const double right = static_cast<double>(sub(add(x, w), div(h, 2)));
    // The knob follows progress from x + h/2 to x + w - h/2, not the returned state, so a click
    // changes nothing drawn until progress moves.
    const std::int64_t cx = round_int((1.0 - pr) * left + pr * right);
    const std::int64_t cy = add(y, div(h, 2));
    p.shadow(sub(cx, r), sub(cy, r), mul(2, r), mul(2, r), r, 2, 0x5A000000u);
    p.disc(cx, cy, r, 0xFFFFFFFFu);
    return state;
}

std::int64_t slider_modern(WindowState& s, std::int64_t x, std::int64_t y, std::int64_t w, std::int64_t value,
                           std::int64_t min, std::int64_t max) {
    // The fixed look draws a centre dot; slider_styled takes all three colours from its caller and
    // draws none.
    return slider(s, x, y, w, value, min, max, {0xFF06B6D4u, 0xFF334155u, 0xFFFFFFFFu, true});
}

std::int64_t slider_styled(WindowState& s, std::int64_t x, std::int64_t y, std::int64_t w, std::int64_t value,
                           std::int64_t min, std::int64_t max, const ColorParts& fill, const ColorParts& track,
                           const ColorParts& knob) {
    return slider(s, x, y, w, value, min, max, {pack_color(fill), pack_color(track), pack_color(knob), false});
}

void draw_box(WindowState& s, std::int64_t x, std::int64_t y, std::int64_t w, std::int64_t h, std::int64_t radius,
              std::int64_t border_width, const ColorParts& fill, const ColorParts& border) {
    // The border stays in parts so box can test its alpha before packing it.
    box(s, x, y, w, h, radius, border_width, pack_color(fill), border);
}

}  // namespace orlith::runtime
