// Window, input, drawing and text built-ins: the window rules of
// runtime/window.h and the primitives of src/gui on an engine's off-screen
// window, with each argument's default.
#include "runtime/gui_builtins.h"

#include <iterator>
#include <string>

#include "gui/draw.h"
#include "gui/text.h"
#include "runtime/outside_names.h"

namespace orlith::runtime {
namespace {

using Args = const GuiArgs&;

// Every handler with no result of its own returns this Unit reply, which gui_value turns into the
// engine's unit value.
GuiReply unit() { return GuiReply::unit(); }

// Window, frame and timing.

GuiReply init_window(WindowState& w, Args a) {
    // Width and height fall back to 800 and 600 when an argument is missing or not an Int, so a
    // bare init_window call asks for an 800 by 600 window; the reply is runtime::init_window's
    // result as an Int.
    return GuiReply::of_int(runtime::init_window(w, a.integer(0, 800), a.integer(1, 600)));
}
GuiReply window_should_close(WindowState& w, Args) {
    return GuiReply::of_bool(runtime::window_should_close(w));
}
// Serves both gui_poll_events and gui_end_frame in kList: neither does any work here, and both
// give Unit.
GuiReply nothing(WindowState&, Args) { return unit(); }
GuiReply close_window(WindowState& w, Args) {
    runtime::close_window(w);
    return unit();
}
GuiReply begin_frame(WindowState& w, Args) {
    runtime::begin_frame(w);
    return unit();
}
// These getters read WindowState fields directly, so they report whatever the window rules last
// stored there; nothing is computed in this file.
GuiReply get_delta_time(WindowState& w, Args) { return GuiReply::of_float(w.delta_seconds); }
GuiReply get_fps(WindowState& w, Args) { return GuiReply::of_int(w.fps); }
GuiReply get_window_width(WindowState& w, Args) { return GuiReply::of_int(w.width); }
GuiReply get_window_height(WindowState& w, Args) { return GuiReply::of_int(w.height); }
// A missing or non-String argument reads as the empty text, so the title is then set to empty
// rather than left as it was. The copy into std::string is needed because the text view is only
// valid during the call.
GuiReply set_window_title(WindowState& w, Args a) {
    w.title = std::string(a.text(0));
    return unit();
}

// Input.

GuiReply no_key(WindowState&, Args) { return GuiReply::of_bool(false); }
GuiReply get_mouse_x(WindowState& w, Args) { return GuiReply::of_int(w.mouse_x); }
GuiReply get_mouse_y(WindowState& w, Args) { return GuiReply::of_int(w.mouse_y); }
// A missing or non-Int button reads as button 0.
GuiReply is_mouse_button_down(WindowState& w, Args a) {
    return GuiReply::of_bool(runtime::is_mouse_button_down(w, a.integer(0)));
}
GuiReply is_mouse_clicked(WindowState& w, Args) { return GuiReply::of_bool(w.mouse_clicked); }
// Unlike the other mouse getters, this calls runtime::take_mouse_wheel instead of reading a
// WindowState field directly.
GuiReply get_mouse_wheel(WindowState& w, Args) { return GuiReply::of_int(runtime::take_mouse_wheel(w)); }

// Clearing, pixels and shapes: the colour comes after the geometry, as a
// Color (`packed_colour`) or as r, g, b (`rgb`); one handler serves both.
using ColourAt = std::uint32_t (GuiArgs::*)(std::size_t) const;
// The two colour readers are member-function pointers used as template arguments. Each pair in
// kList, such as clear<kColor> and clear<kRgb>, is therefore one handler instantiated twice, and
// each instantiation still fits the plain GuiHandler pointer type.
constexpr ColourAt kColor = &GuiArgs::packed_colour;
constexpr ColourAt kRgb = &GuiArgs::rgb;

// With kColor the colour is argument 0; with kRgb, arguments 0, 1 and 2 are red, green and blue,
// so gui_clear_rgb(255, 0, 0) clears to opaque red through pack_rgb.
template <ColourAt colour>
GuiReply clear(WindowState& w, Args a) {
    runtime::clear_window(w, (a.*colour)(0));
    return unit();
}
template <ColourAt colour>
GuiReply draw_pixel(WindowState& w, Args a) {
    // The colour starts at index 2 after x and y: with kRgb, arguments 2, 3 and 4 are the
    // components. Missing coordinates read as 0.
    runtime::draw_pixel(w, a.integer(0), a.integer(1), (a.*colour)(2));
    return unit();
}
template <ColourAt colour>
GuiReply draw_rect(WindowState& w, Args a) {
    // The frame target is fetched anew on each call and passed to the primitive with its width and
    // height alongside the shape's geometry.
    const FrameTarget t = frame_target(w);
    gui::draw_rect(t.pixels, t.width, t.height, a.integer(0), a.integer(1), a.integer(2), a.integer(3),
                   (a.*colour)(4));
    return unit();
}
template <ColourAt colour>
GuiReply draw_circle(WindowState& w, Args a) {
    const FrameTarget t = frame_target(w);
    gui::draw_circle(t.pixels, t.width, t.height, a.integer(0), a.integer(1), a.integer(2), (a.*colour)(3));
    return unit();
}
template <ColourAt colour>
GuiReply draw_line(WindowState& w, Args a) {
    const FrameTarget t = frame_target(w);
    gui::draw_line(t.pixels, t.width, t.height, a.integer(0), a.integer(1), a.integer(2), a.integer(3),
                   (a.*colour)(4));
    return unit();
}
// The antialiased, rounded, shadow and gradient shapes have only a Color form. Their colour always
// comes through packed_colour, so kList has no _rgb entry for them.
GuiReply draw_circle_aa(WindowState& w, Args a) {
    const FrameTarget t = frame_target(w);
    gui::draw_circle_aa(t.pixels, t.width, t.height, a.integer(0), a.integer(1), a.integer(2),
                        a.packed_colour(3));
    return unit();
}
GuiReply draw_capsule_aa(WindowState& w, Args a) {
    const FrameTarget t = frame_target(w);
    // Argument 4 falls back to 1 rather than 0 when missing; every other number falls back to 0.
    gui::draw_capsule_aa(t.pixels, t.width, t.height, a.integer(0), a.integer(1), a.integer(2), a.integer(3),
                         a.integer(4, 1), a.packed_colour(5));
    return unit();
}
GuiReply draw_line_aa(WindowState& w, Args a) {
    const FrameTarget t = frame_target(w);
    gui::draw_line_aa(t.pixels, t.width, t.height, a.integer(0), a.integer(1), a.integer(2), a.integer(3),
                      a.integer(4, 1), a.packed_colour(5));
    return unit();
}
GuiReply draw_rounded_rect(WindowState& w, Args a) {
    const FrameTarget t = frame_target(w);
    gui::draw_rounded_rect(t.pixels, t.width, t.height, a.integer(0), a.integer(1), a.integer(2),
                           a.integer(3), a.integer(4), a.packed_colour(5));
    return unit();
}
GuiReply draw_rounded_rect_outline(WindowState& w, Args a) {
    const FrameTarget t = frame_target(w);
    gui::draw_rounded_rect_outline(t.pixels, t.width, t.height, a.integer(0), a.integer(1), a.integer(2),
                                   a.integer(3), a.integer(4), a.integer(5, 1), a.packed_colour(6));
    return unit();
}
GuiReply draw_shadow(WindowState& w, Args a) {
    const FrameTarget t = frame_target(w);
    // Argument 5 falls back to 4 rather than 0; the meaning of that value belongs to
    // gui::draw_shadow.
    gui::draw_shadow(t.pixels, t.width, t.height, a.integer(0), a.integer(1), a.integer(2), a.integer(3),
                     a.integer(4), a.integer(5, 4), a.packed_colour(6));
    return unit();
}
GuiReply draw_gradient_rect(WindowState& w, Args a) {
    const FrameTarget t = frame_target(w);
    // Arguments 4 and 5 are two packed colours. Argument 6 falls back to true, so a missing or
    // non-Bool value picks the same case as an explicit true.
    gui::draw_gradient_rect(t.pixels, t.width, t.height, a.integer(0), a.integer(1), a.integer(2),
                            a.integer(3), a.packed_colour(4), a.packed_colour(5), a.boolean(6, true));
    return unit();
}

// Text and fonts.

GuiReply text(WindowState& w, Args a, std::int64_t font, std::uint32_t colour) {
    const FrameTarget t = frame_target(w);
    gui::draw_text_font(t.pixels, t.width, t.height, a.text(0), a.integer(1), a.integer(2), a.integer(3, 1),
                        font, colour);
    return unit();
}
template <ColourAt colour>
GuiReply draw_text(WindowState& w, Args a) {
    // The font is the active family at the moment of the call, so the colour sits at index 4.
    // draw_text_font reads the font from argument 4 and shifts the colour to 5; with kRgb, that
    // means arguments 5, 6 and 7.
    return text(w, a, gui::active_font_family(), (a.*colour)(4));
}
template <ColourAt colour>
GuiReply draw_text_font(WindowState& w, Args a) {
    return text(w, a, a.integer(4), (a.*colour)(5));
}
GuiReply set_font(WindowState&, Args a) {
    // A missing or non-Int family reads as 0.
    runtime::set_font_family(a.integer(0));
    return unit();
}
GuiReply get_font(WindowState&, Args) { return GuiReply::of_int(gui::active_font_family()); }
GuiReply set_font_size(WindowState&, Args a) {
    // A missing size falls back to gui::kDefaultFontSize, not 0.
    runtime::set_font_size(a.integer(0, gui::kDefaultFontSize));
    return unit();
}
GuiReply get_font_size(WindowState&, Args) { return GuiReply::of_int(gui::active_font_size()); }
// A path that names_something rejects gives -1 without reaching the font loader.
GuiReply load_font(WindowState&, Args a) {
    const std::string_view path = a.text(0);
    return GuiReply::of_int(names_something(path) ? gui::load_font_from_file(path) : -1);
}

using B = BuiltinId;
constexpr GuiBuiltin kList[] = {
    {B::gui_init_window, init_window},
    {B::gui_window_should_close, window_should_close},
    {B::gui_poll_events, nothing},
    {B::gui_close_window, close_window},
    {B::gui_begin_frame, begin_frame},
    {B::gui_end_frame, nothing},
    {B::gui_get_delta_time, get_delta_time},
    {B::gui_get_fps, get_fps},
    {B::gui_get_window_width, get_window_width},
    {B::gui_get_window_height, get_window_height},
    {B::gui_set_window_title, set_window_title},
    {B::gui_is_key_down, no_key},
    {B::gui_is_key_pressed, no_key},
    {B::gui_get_mouse_x, get_mouse_x},
    {B::gui_get_mouse_y, get_mouse_y},
    {B::gui_is_mouse_button_down, is_mouse_button_down},
    {B::gui_is_mouse_clicked, is_mouse_clicked},
    {B::gui_get_mouse_wheel, get_mouse_wheel},
    {B::gui_clear, clear<kColor>},
    {B::gui_clear_rgb, clear<kRgb>},
    {B::gui_draw_pixel, draw_pixel<kColor>},
    {B::gui_draw_pixel_rgb, draw_pixel<kRgb>},
    {B::gui_draw_rect, draw_rect<kColor>},
    {B::gui_draw_rect_rgb, draw_rect<kRgb>},
    {B::gui_draw_circle, draw_circle<kColor>},
    {B::gui_draw_circle_rgb, draw_circle<kRgb>},
    {B::gui_draw_line, draw_line<kColor>},
    {B::gui_draw_line_rgb, draw_line<kRgb>},
    {B::gui_draw_circle_aa, draw_circle_aa},
    {B::gui_draw_capsule_aa, draw_capsule_aa},
    {B::gui_draw_line_aa, draw_line_aa},
    {B::gui_draw_rounded_rect, draw_rounded_rect},
    {B::gui_draw_rounded_rect_outline, draw_rounded_rect_outline},
    {B::gui_draw_shadow, draw_shadow},
    {B::gui_draw_gradient_rect, draw_gradient_rect},
    {B::gui_draw_text, draw_text<kColor>},
    {B::gui_draw_text_rgb, draw_text<kRgb>},
    {B::gui_draw_text_font, draw_text_font<kColor>},
    {B::gui_draw_text_font_rgb, draw_text_font<kRgb>},
    {B::gui_set_font_family, set_font},
    {B::gui_set_font, set_font},
    {B::gui_get_font_family, get_font},
    {B::gui_get_font, get_font},
    {B::gui_set_font_size, set_font_size},
    {B::gui_get_font_size, get_font_size},
    {B::gui_load_font, load_font},
};
// Adding or removing an entry without changing kGuiBuiltinCount stops the build here, before
// to_array would produce an array whose size differs from the extern declaration.
static_assert(std::size(kList) == kGuiBuiltinCount);
}  // namespace

// Copies the constexpr C array into the std::array declared extern in the header, which
// engine_handlers indexes at compile time.
const std::array<GuiBuiltin, kGuiBuiltinCount> kGuiBuiltins = std::to_array(kList);

}  // namespace orlith::runtime
