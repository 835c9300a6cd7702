/*
 * Exercises the GUI and UI built-ins against the machine's in-memory frame buffer, with no real
 * window. init_window sizes the pixel vector, and drawing built-ins write packed 0xAARRGGBB values
 * into it. Tests read pixels, title, mouse and layout results back through vm.frame_buffer() or
 * the built-ins' return values. Input is simulated by writing mouse fields straight into the frame
 * buffer before calling widget built-ins. Font settings are read through gui:: functions rather
 * than the machine, so FontSettings saves and restores them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "call_builtin.h"
#include "gui/text.h"

namespace orlith {
namespace {

using test::call_builtin;
using test::str;

VmValue I(std::int64_t v) { return VmValue::make_int(v); }
VmValue B(bool v) { return VmValue::make_bool(v); }

// Builds a Color struct with only the given fields; ColourValues shows how missing or non-Int
// fields are treated.
VmValue color(std::vector<std::pair<std::string, VmValue>> fields) {
    return VmValue::make_struct("Color", std::move(fields));
}

// A failed call records a test failure but returns Unit so the test can continue; a later as_* on
// that Unit is then likely to fail too.
VmValue call(OrlithVM& vm, BuiltinId id, std::vector<VmValue> args = {}) {
    auto r = call_builtin(vm, id, std::move(args));
    EXPECT_TRUE(r.ok());
    return r.ok() ? r.value() : VmValue::unit();
}

// at(0) throws if no window has been created, instead of reading past an empty vector.
std::uint32_t first_pixel(OrlithVM& vm) { return vm.frame_buffer().pixels.at(0); }

// Sizes of zero or less become 1. A call with no arguments gives 800 × 600 = 480000 pixels, all
// zero. should_close is true until a window exists and again after close_window.
TEST(GuiBuiltins, WindowSizes) {
    OrlithVM vm;
    EXPECT_TRUE(call(vm, BuiltinId::gui_window_should_close).as_bool());
    EXPECT_EQ(call(vm, BuiltinId::gui_init_window, {I(0), I(-5)}).as_int(), 1);
    EXPECT_EQ(call(vm, BuiltinId::gui_get_window_width).as_int(), 1);
    EXPECT_EQ(call(vm, BuiltinId::gui_get_window_height).as_int(), 1);
    EXPECT_EQ(call(vm, BuiltinId::gui_init_window).as_int(), 1);  // 800 × 600
    EXPECT_EQ(vm.frame_buffer().pixels.size(), 480000u);
    EXPECT_EQ(first_pixel(vm), 0u);
    EXPECT_FALSE(call(vm, BuiltinId::gui_window_should_close).as_bool());
    // Too many pixels, or a product that overflows: the previous window stays.
    for (auto [w, h] : std::vector<std::pair<std::int64_t, std::int64_t>>{
             {1 << 14, 1 << 13}, {INT64_MAX, INT64_MAX}, {INT64_MAX, 1}, {3, INT64_MAX / 2}}) {
        // 16384 × 8192 is too many pixels, and the other sizes overflow when multiplied; each is
        // rejected with 0 and leaves the 800-wide buffer as it was.
        EXPECT_EQ(call(vm, BuiltinId::gui_init_window, {I(w), I(h)}).as_int(), 0) << w << "x" << h;
        EXPECT_EQ(vm.frame_buffer().width, 800);
        EXPECT_EQ(vm.frame_buffer().pixels.size(), 480000u);
    }
    call(vm, BuiltinId::gui_close_window);
    EXPECT_TRUE(call(vm, BuiltinId::gui_window_should_close).as_bool());
    call(vm, BuiltinId::gui_set_window_title, {str("Title")});
    EXPECT_EQ(vm.frame_buffer().title, "Title");
    call(vm, BuiltinId::gui_set_window_title, {I(4)});
    // A non-text title argument sets the title to empty text.
    EXPECT_EQ(vm.frame_buffer().title, "");
}

TEST(GuiBuiltins, DrawingBeforeAWindowChangesNothing) {
    OrlithVM vm;
    // Every built-in gets the same four Ints. Without a window the pixel vector stays empty, so
    // none of these calls writes anything.
    for (BuiltinId id : {BuiltinId::gui_clear, BuiltinId::gui_clear_rgb, BuiltinId::gui_draw_pixel,
                         BuiltinId::gui_draw_rect, BuiltinId::gui_draw_text, BuiltinId::ui_card,
                         BuiltinId::gui_draw_box, BuiltinId::ui_slider_modern}) {
        call(vm, id, {I(0), I(0), I(5), I(5)});
    }
    EXPECT_TRUE(vm.frame_buffer().pixels.empty());
}

TEST(GuiBuiltins, ColourValues) {
    struct Case {
        const char* label;
        VmValue colour;
        std::uint32_t packed;
    };
    // Colours pack as 0xAARRGGBB. A non-struct colour (Int or String) gives opaque black. A
    // missing or non-Int field gives 0 for r, g and b and 255 for a. Int fields are clamped to
    // 0..255: in "negative and huge", r −1→00, g max→FF, b min→00, a −9→00, which gives
    // 0x0000FF00.
    const Case cases[] = {
        {"Int", I(0xFFFFFF), 0xFF000000},
        {"String", str("red"), 0xFF000000},
        {"only r, 300", color({{"r", I(300)}}), 0xFFFF0000},
        {"a is a Float", color({{"r", I(1)}, {"a", VmValue::make_float(0.5)}}), 0xFF010000},
        {"all fields", color({{"r", I(1)}, {"g", I(2)}, {"b", I(3)}, {"a", I(4)}}), 0x04010203},
        {"negative and huge", color({{"r", I(-1)}, {"g", I(INT64_MAX)}, {"b", I(INT64_MIN)}, {"a", I(-9)}}),
         0x0000FF00},
        {"g holds a Bool", color({{"g", B(true)}, {"b", I(7)}}), 0xFF000007},
    };
    for (const Case& c : cases) {
        OrlithVM vm;
        call(vm, BuiltinId::gui_init_window, {I(2), I(2)});
        call(vm, BuiltinId::gui_clear, {c.colour});
        EXPECT_EQ(first_pixel(vm), c.packed) << c.label;
        // Clearing to black first ensures the later check sees the draw_pixel result, not what
        // clear left behind.
        call(vm, BuiltinId::gui_clear, {I(0)});
        call(vm, BuiltinId::gui_draw_pixel, {I(1), I(1), c.colour});
        // Index 3 is (1, 1) in a 2-wide buffer: 1 × 2 + 1.
        EXPECT_EQ(vm.frame_buffer().pixels[3], c.packed) << c.label;
    }
    OrlithVM vm;
    call(vm, BuiltinId::gui_init_window, {I(2), I(2)});
    // Each channel is clamped: 300→FF, −4→00, 16→10, with alpha FF, giving 0xFFFF0010.
    call(vm, BuiltinId::gui_clear_rgb, {I(300), I(-4), I(16)});
    EXPECT_EQ(first_pixel(vm), 0xFFFF0010u);
    call(vm, BuiltinId::gui_clear);  // a missing colour is opaque black
    EXPECT_EQ(first_pixel(vm), 0xFF000000u);
}

TEST(GuiBuiltins, Pixels) {
    OrlithVM vm;
    call(vm, BuiltinId::gui_init_window, {I(10), I(3)});
    const VmValue white = color({{"r", I(255)}, {"g", I(255)}, {"b", I(255)}});
    // x equal to the width, a negative y and extreme coordinates all fall outside the 10 × 3
    // buffer and are dropped, so every pixel stays zero.
    call(vm, BuiltinId::gui_draw_pixel, {I(10), I(0), white});
    call(vm, BuiltinId::gui_draw_pixel, {I(0), I(-1), white});
    call(vm, BuiltinId::gui_draw_pixel, {I(INT64_MIN), I(INT64_MAX), white});
    for (std::uint32_t p : vm.frame_buffer().pixels) EXPECT_EQ(p, 0u);
    call(vm, BuiltinId::gui_draw_pixel, {I(2), I(1), white});
    // (2, 1) in a 10-wide buffer is index 1 × 10 + 2 = 12; the next draw at (3, 1) is index 13.
    EXPECT_EQ(vm.frame_buffer().pixels[12], 0xFFFFFFFFu);
    call(vm, BuiltinId::gui_draw_pixel_rgb, {I(3), I(1), I(1), I(2), I(3)});
    EXPECT_EQ(vm.frame_buffer().pixels[13], 0xFF010203u);
    call(vm, BuiltinId::gui_draw_pixel);  // (0, 0) in opaque black
    EXPECT_EQ(vm.frame_buffer().pixels[0], 0xFF000000u);
}

// An anti-aliased line of thickness t draws exactly the pixels of a capsule of radius (t + 1) / 2
// in integer division: 1→1, 2→1, 3→2, 4→2.
TEST(GuiBuiltins, LineAaRadiusFromThickness) {
    for (auto [thickness, radius] : std::vector<std::pair<std::int64_t, std::int64_t>>{{1, 1}, {2, 1}, {3, 2}, {4, 2}}) {
        OrlithVM a, b;
        call(a, BuiltinId::gui_init_window, {I(20), I(20)});
        call(b, BuiltinId::gui_init_window, {I(20), I(20)});
        call(a, BuiltinId::gui_draw_line_aa, {I(2), I(3), I(15), I(12), I(thickness)});
        call(b, BuiltinId::gui_draw_capsule_aa, {I(2), I(3), I(15), I(12), I(radius)});
        EXPECT_EQ(a.frame_buffer().pixels, b.frame_buffer().pixels) << thickness;
    }
}

TEST(GuiBuiltins, FontSettings) {
    OrlithVM vm;
    // Font size and family are read from gui rather than from the machine, so they are saved here
    // and restored at the end for later tests.
    const std::int64_t size = gui::active_font_size(), family = gui::active_font_family();
    struct Case {
        std::vector<VmValue> args;
        std::int64_t want;
    };
    // Font size is clamped to 6..144; a non-Int or missing argument sets 18.
    for (const Case& c : std::vector<Case>{{{I(2)}, 6}, {{I(500)}, 144}, {{str("x")}, 18}, {{}, 18}, {{I(40)}, 40}}) {
        call(vm, BuiltinId::gui_set_font_size, c.args);
        EXPECT_EQ(call(vm, BuiltinId::gui_get_font_size).as_int(), c.want);
    }
    // Family: a negative value or a missing argument sets 0, and get_font and get_font_family
    // report the same value.
    for (const Case& c : std::vector<Case>{{{I(-3)}, 0}, {{I(2)}, 2}, {{}, 0}, {{I(77)}, 77}}) {
        call(vm, BuiltinId::gui_set_font, c.args);
        EXPECT_EQ(call(vm, BuiltinId::gui_get_font).as_int(), c.want);
        EXPECT_EQ(call(vm, BuiltinId::gui_get_font_family).as_int(), c.want);
    }
    call(vm, BuiltinId::gui_set_font_family, {I(3)});
    EXPECT_EQ(call(vm, BuiltinId::gui_get_font).as_int(), 3);
    // load_font reports −1 whether or not an argument is given.
    EXPECT_EQ(call(vm, BuiltinId::gui_load_font).as_int(), -1);
    EXPECT_EQ(call(vm, BuiltinId::gui_load_font, {I(5)}).as_int(), -1);
    gui::set_active_font_size(size);
    gui::set_active_font_family(family);
}

TEST(GuiBuiltins, InputAndTiming) {
    OrlithVM vm;
    EXPECT_FALSE(call(vm, BuiltinId::gui_is_key_down, {I(65)}).as_bool());
    EXPECT_FALSE(call(vm, BuiltinId::gui_is_key_pressed).as_bool());
    vm.frame_buffer().mouse_buttons[0] = true;
    vm.frame_buffer().mouse_buttons[7] = false;
    // With button 0 held, indices 9 and −1 both read as down while index 7 reads its own false
    // slot.
    EXPECT_TRUE(call(vm, BuiltinId::gui_is_mouse_button_down, {I(9)}).as_bool());
    EXPECT_TRUE(call(vm, BuiltinId::gui_is_mouse_button_down, {I(-1)}).as_bool());
    EXPECT_FALSE(call(vm, BuiltinId::gui_is_mouse_button_down, {I(7)}).as_bool());
    vm.frame_buffer().mouse_wheel = 3;
    EXPECT_EQ(call(vm, BuiltinId::gui_get_mouse_wheel).as_int(), 3);
    // Reading the wheel consumes it: the second read gives 0.
    EXPECT_EQ(call(vm, BuiltinId::gui_get_mouse_wheel).as_int(), 0);
    EXPECT_EQ(call(vm, BuiltinId::gui_get_fps).as_int(), 60);
    // Before any frame the rate is a fixed 60 and the delta the matching 0.0166667 seconds;
    // begin_frame replaces the delta with a measured positive time.
    EXPECT_DOUBLE_EQ(call(vm, BuiltinId::gui_get_delta_time).as_float(), 0.0166667);
    call(vm, BuiltinId::gui_begin_frame);
    EXPECT_GT(call(vm, BuiltinId::gui_get_delta_time).as_float(), 0.0);
    EXPECT_TRUE(call(vm, BuiltinId::gui_poll_events).is_unit());
    EXPECT_TRUE(call(vm, BuiltinId::gui_end_frame).is_unit());
}

TEST(UiBuiltins, DefaultsAndIdleResults) {
    OrlithVM vm;
    call(vm, BuiltinId::gui_init_window, {I(200), I(100)});
    // At x −50 the mouse lies outside every widget, so each call returns its idle value.
    vm.frame_buffer().mouse_x = -50;  // outside every widget
    EXPECT_FALSE(call(vm, BuiltinId::ui_button).as_bool());
    // Idle checkboxes and switches return the state they were given, false when none is given.
    EXPECT_TRUE(call(vm, BuiltinId::ui_checkbox, {I(0), I(0), str("x"), B(true)}).as_bool());
    EXPECT_FALSE(call(vm, BuiltinId::ui_checkbox).as_bool());
    // Idle sliders return their value clamped to the range: 250 and 500 become 100, −5 becomes 0,
    // and a missing value gives 0.
    EXPECT_EQ(call(vm, BuiltinId::ui_slider_int, {I(0), I(0), I(100), I(20), I(250)}).as_int(), 100);
    EXPECT_EQ(call(vm, BuiltinId::ui_slider_int).as_int(), 0);
    EXPECT_EQ(call(vm, BuiltinId::ui_slider_modern, {I(0), I(0), I(140), I(-5)}).as_int(), 0);
    EXPECT_EQ(call(vm, BuiltinId::ui_slider_styled, {I(0), I(0), I(140), I(500)}).as_int(), 100);
    // min > max: raised to min, then lowered to max.
    EXPECT_EQ(call(vm, BuiltinId::ui_slider_modern, {I(0), I(0), I(140), I(5), I(50), I(10)}).as_int(), 10);
    EXPECT_TRUE(call(vm, BuiltinId::ui_toggle_switch, {I(0), I(0), B(true)}).as_bool());
    EXPECT_FALSE(call(vm, BuiltinId::ui_switch_animated).as_bool());
    EXPECT_FALSE(call(vm, BuiltinId::ui_button_modern).as_bool());
    EXPECT_FALSE(call(vm, BuiltinId::ui_button_styled).as_bool());
    // Drawing-only widgets and layout_end return Unit even when called with no arguments.
    for (BuiltinId id : {BuiltinId::ui_panel, BuiltinId::ui_progress_bar, BuiltinId::ui_layout_end,
                         BuiltinId::ui_card, BuiltinId::ui_badge, BuiltinId::gui_draw_box}) {
        EXPECT_TRUE(call(vm, id).is_unit());
    }
}

TEST(UiBuiltins, PresetMouse) {
    OrlithVM vm;
    call(vm, BuiltinId::gui_init_window, {I(200), I(100)});
    auto& s = vm.frame_buffer();
    // The mouse at (50, 10) with a click this frame: a 20-wide button at x 40 spans 40..59 and is
    // hit, while one at x 51 starts right of the mouse.
    s.mouse_x = 50;
    s.mouse_y = 10;
    s.mouse_clicked = true;
    EXPECT_TRUE(call(vm, BuiltinId::ui_button, {I(40), I(0), I(20), I(20)}).as_bool());
    EXPECT_FALSE(call(vm, BuiltinId::ui_button, {I(51), I(0), I(20), I(20)}).as_bool());
    // A click on a checkbox or toggle flips the given state, true to false; the animated switch
    // flips false to true.
    EXPECT_FALSE(call(vm, BuiltinId::ui_checkbox, {I(40), I(0), str(""), B(true)}).as_bool());
    EXPECT_FALSE(call(vm, BuiltinId::ui_toggle_switch, {I(40), I(0), B(true)}).as_bool());
    EXPECT_TRUE(call(vm, BuiltinId::ui_switch_animated, {I(40), I(0), I(50), I(26), B(false), I(1)}).as_bool());
    EXPECT_TRUE(call(vm, BuiltinId::ui_button_modern, {I(40), I(0)}).as_bool());
    s.mouse_clicked = false;
    // With the button held but no click, ui_button still reports a press while ui_button_modern
    // needs a click and reports none.
    s.mouse_buttons[0] = true;
    EXPECT_TRUE(call(vm, BuiltinId::ui_button, {I(40), I(0), I(20), I(20)}).as_bool());
    EXPECT_FALSE(call(vm, BuiltinId::ui_button_modern, {I(40), I(0)}).as_bool());
    // Pressed at x 50 on a slider from 0 of width 100: halfway.
    EXPECT_EQ(call(vm, BuiltinId::ui_slider_int, {I(0), I(0), I(100), I(20), I(0), I(0), I(10)}).as_int(), 5);
    // x 50 on a width-100 slider from 0 is halfway through 0..200, giving 100.
    EXPECT_EQ(call(vm, BuiltinId::ui_slider_modern, {I(0), I(5), I(100), I(0), I(0), I(200)}).as_int(), 100);
    // max − min wraps to −1 like Int: min + round(−0.5) wraps to Int max.
    EXPECT_EQ(call(vm, BuiltinId::ui_slider_styled, {I(0), I(5), I(100), I(0), I(INT64_MIN), I(INT64_MAX)}).as_int(),
              INT64_MAX);
}

TEST(UiBuiltins, Layout) {
    OrlithVM vm;
    // Before any layout begins, the cursor is at x 0.
    EXPECT_EQ(call(vm, BuiltinId::ui_layout_get_x).as_int(), 0);
    call(vm, BuiltinId::ui_layout_begin_column, {I(10), I(20)});
    call(vm, BuiltinId::ui_layout_advance, {I(100), I(30)});
    call(vm, BuiltinId::ui_layout_advance, {I(100), I(30)});
    // Starting at y 20, each advance of height 30 moved y by 40, so two advances give 100, while x
    // stays at the column's 10.
    EXPECT_EQ(call(vm, BuiltinId::ui_layout_get_y).as_int(), 100);
    EXPECT_EQ(call(vm, BuiltinId::ui_layout_get_x).as_int(), 10);
    call(vm, BuiltinId::ui_layout_begin_row, {I(0), I(0), I(5)});
    call(vm, BuiltinId::ui_layout_advance, {I(40), I(9)});
    // In a row with gap 5, advancing by width 40 moves x from 0 to 45 and leaves y at 0.
    EXPECT_EQ(call(vm, BuiltinId::ui_layout_get_x).as_int(), 45);
    EXPECT_EQ(call(vm, BuiltinId::ui_layout_get_y).as_int(), 0);
    call(vm, BuiltinId::ui_layout_begin_row, {I(INT64_MAX), I(0), I(1)});
    call(vm, BuiltinId::ui_layout_advance, {I(0), I(0)});
    // Int max + 0 + gap 1 wraps to Int min rather than failing.
    EXPECT_EQ(call(vm, BuiltinId::ui_layout_get_x).as_int(), INT64_MIN);  // wraps like Int
}

TEST(UiBuiltins, BoxBorderRings) {
    OrlithVM vm;
    call(vm, BuiltinId::gui_init_window, {I(6), I(5)});
    const VmValue fill = color({{"r", I(0)}});
    const VmValue ring = color({{"r", I(255)}});
    // Border 1 on a 6 × 5 box: the outer ring gets the red ring colour and the inner 4 × 3 the
    // black fill.
    call(vm, BuiltinId::gui_draw_box, {I(0), I(0), I(6), I(5), I(0), I(1), fill, ring});
    std::string picture;
    for (std::uint32_t p : vm.frame_buffer().pixels) picture += p == 0xFFFF0000u ? '#' : '.';
    EXPECT_EQ(picture, "######" "#....#" "#....#" "#....#" "######");
    // A border far wider than the box fills it; alpha 0 draws only the fill.
    call(vm, BuiltinId::gui_draw_box, {I(0), I(0), I(6), I(5), I(0), I(INT64_MAX), fill, ring});
    // With Int max as the border every pixel is ring colour, and the call still completes.
    for (std::uint32_t p : vm.frame_buffer().pixels) EXPECT_EQ(p, 0xFFFF0000u);
    call(vm, BuiltinId::gui_draw_box, {I(0), I(0), I(6), I(5), I(0), I(2), fill, color({{"r", I(9)}, {"a", I(0)}})});
    // A ring colour with alpha 0 is not drawn, so border 2 leaves every pixel the opaque black
    // fill.
    for (std::uint32_t p : vm.frame_buffer().pixels) EXPECT_EQ(p, 0xFF000000u);
    // A huge box whose border rings mostly lie outside: only visible rings are drawn.
    call(vm, BuiltinId::gui_draw_box,
         {I(INT64_MIN / 2), I(-2), I(INT64_MAX), I(4), I(0), I(INT64_MAX), fill, ring});
    call(vm, BuiltinId::gui_draw_box, {I(-3), I(-3), I(INT64_MAX), I(INT64_MAX), I(0), I(5), fill, ring});
}

}  // namespace
}  // namespace orlith
