// Window, input, drawing and text built-ins: adapters from interpreter
// values to the window rules of runtime/window.h and the primitives of
// src/gui, working on the interpreter's off-screen window. None of them
// fails; a missing or wrongly typed argument takes its default.
#include "gui/draw.h"
#include "gui/text.h"
#include "interpreter/builtins/arguments.h"
#include "interpreter/builtins/builtin_table.h"
#include "interpreter/builtins/colors.h"
#include "runtime/window.h"

namespace orlith::interpreter {
namespace {

using Args = std::span<Value>;

Value unit() { return Value::unit(); }

using Target = runtime::FrameTarget;

Target target(Interpreter& in) { return runtime::frame_target(in.window()); }

// Window, frame and timing.

BuiltinResult init_window(Interpreter& in, Args a) {
    return Value::make_int(runtime::init_window(in.window(), int_arg(a, 0, 800), int_arg(a, 1, 600)));
}
BuiltinResult window_should_close(Interpreter& in, Args) {
    return Value::make_bool(runtime::window_should_close(in.window()));
}
BuiltinResult nothing(Interpreter&, Args) { return unit(); }
BuiltinResult close_window(Interpreter& in, Args) {
    runtime::close_window(in.window());
    return unit();
}
BuiltinResult begin_frame(Interpreter& in, Args) {
    runtime::begin_frame(in.window());
    return unit();
}
BuiltinResult get_delta_time(Interpreter& in, Args) { return Value::make_float(in.window().delta_seconds); }
BuiltinResult get_fps(Interpreter& in, Args) { return Value::make_int(in.window().fps); }
BuiltinResult get_window_width(Interpreter& in, Args) { return Value::make_int(in.window().width); }
BuiltinResult get_window_height(Interpreter& in, Args) { return Value::make_int(in.window().height); }
BuiltinResult set_window_title(Interpreter& in, Args a) {
    in.window().title = std::string(string_arg(a, 0));
    return unit();
}

// Input.

BuiltinResult no_key(Interpreter&, Args) { return Value::make_bool(false); }
BuiltinResult get_mouse_x(Interpreter& in, Args) { return Value::make_int(in.window().mouse_x); }
BuiltinResult get_mouse_y(Interpreter& in, Args) { return Value::make_int(in.window().mouse_y); }
BuiltinResult is_mouse_button_down(Interpreter& in, Args a) {
    return Value::make_bool(runtime::is_mouse_button_down(in.window(), int_arg(a, 0)));
}
BuiltinResult is_mouse_clicked(Interpreter& in, Args) { return Value::make_bool(in.window().mouse_clicked); }
BuiltinResult get_mouse_wheel(Interpreter& in, Args) {
    return Value::make_int(runtime::take_mouse_wheel(in.window()));
}

// Clearing and pixels.

BuiltinResult clear(Interpreter& in, Args a) {
    runtime::clear_window(in.window(), color_arg(a, 0));
    return unit();
}
BuiltinResult clear_rgb(Interpreter& in, Args a) {
    runtime::clear_window(in.window(), rgb_args(a, 0));
    return unit();
}
BuiltinResult draw_pixel(Interpreter& in, Args a) {
    runtime::draw_pixel(in.window(), int_arg(a, 0), int_arg(a, 1), color_arg(a, 2));
    return unit();
}
BuiltinResult draw_pixel_rgb(Interpreter& in, Args a) {
    runtime::draw_pixel(in.window(), int_arg(a, 0), int_arg(a, 1), rgb_args(a, 2));
    return unit();
}

// Shapes: the colour comes after the geometry, as a Color or as r, g, b.

BuiltinResult draw_rect(Interpreter& in, Args a) {
    Target t = target(in);
    gui::draw_rect(t.pixels, t.width, t.height, int_arg(a, 0), int_arg(a, 1), int_arg(a, 2), int_arg(a, 3),
                   color_arg(a, 4));
    return unit();
}
BuiltinResult draw_rect_rgb(Interpreter& in, Args a) {
    Target t = target(in);
    gui::draw_rect(t.pixels, t.width, t.height, int_arg(a, 0), int_arg(a, 1), int_arg(a, 2), int_arg(a, 3),
                   rgb_args(a, 4));
    return unit();
}
BuiltinResult draw_circle(Interpreter& in, Args a) {
    Target t = target(in);
    gui::draw_circle(t.pixels, t.width, t.height, int_arg(a, 0), int_arg(a, 1), int_arg(a, 2),
                     color_arg(a, 3));
    return unit();
}
BuiltinResult draw_circle_rgb(Interpreter& in, Args a) {
    Target t = target(in);
    gui::draw_circle(t.pixels, t.width, t.height, int_arg(a, 0), int_arg(a, 1), int_arg(a, 2),
                     rgb_args(a, 3));
    return unit();
}
BuiltinResult draw_line(Interpreter& in, Args a) {
    Target t = target(in);
    gui::draw_line(t.pixels, t.width, t.height, int_arg(a, 0), int_arg(a, 1), int_arg(a, 2), int_arg(a, 3),
                   color_arg(a, 4));
    return unit();
}
BuiltinResult draw_line_rgb(Interpreter& in, Args a) {
    Target t = target(in);
    gui::draw_line(t.pixels, t.width, t.height, int_arg(a, 0), int_arg(a, 1), int_arg(a, 2), int_arg(a, 3),
                   rgb_args(a, 4));
    return unit();
}
BuiltinResult draw_circle_aa(Interpreter& in, Args a) {
    Target t = target(in);
    gui::draw_circle_aa(t.pixels, t.width, t.height, int_arg(a, 0), int_arg(a, 1), int_arg(a, 2),
                        color_arg(a, 3));
    return unit();
}
BuiltinResult draw_capsule_aa(Interpreter& in, Args a) {
    Target t = target(in);
    gui::draw_capsule_aa(t.pixels, t.width, t.height, int_arg(a, 0), int_arg(a, 1), int_arg(a, 2),
                         int_arg(a, 3), int_arg(a, 4, 1), color_arg(a, 5));
    return unit();
}
BuiltinResult draw_line_aa(Interpreter& in, Args a) {
    Target t = target(in);
    gui::draw_line_aa(t.pixels, t.width, t.height, int_arg(a, 0), int_arg(a, 1), int_arg(a, 2), int_arg(a, 3),
                      int_arg(a, 4, 1), color_arg(a, 5));
    return unit();
}
BuiltinResult draw_rounded_rect(Interpreter& in, Args a) {
    Target t = target(in);
    gui::draw_rounded_rect(t.pixels, t.width, t.height, int_arg(a, 0), int_arg(a, 1), int_arg(a, 2),
                           int_arg(a, 3), int_arg(a, 4), color_arg(a, 5));
    return unit();
}
BuiltinResult draw_rounded_rect_outline(Interpreter& in, Args a) {
    Target t = target(in);
    gui::draw_rounded_rect_outline(t.pixels, t.width, t.height, int_arg(a, 0), int_arg(a, 1), int_arg(a, 2),
                                   int_arg(a, 3), int_arg(a, 4), int_arg(a, 5, 1), color_arg(a, 6));
    return unit();
}
BuiltinResult draw_shadow(Interpreter& in, Args a) {
    Target t = target(in);
    gui::draw_shadow(t.pixels, t.width, t.height, int_arg(a, 0), int_arg(a, 1), int_arg(a, 2), int_arg(a, 3),
                     int_arg(a, 4), int_arg(a, 5, 4), color_arg(a, 6));
    return unit();
}
BuiltinResult draw_gradient_rect(Interpreter& in, Args a) {
    Target t = target(in);
    gui::draw_gradient_rect(t.pixels, t.width, t.height, int_arg(a, 0), int_arg(a, 1), int_arg(a, 2),
                            int_arg(a, 3), color_arg(a, 4), color_arg(a, 5), bool_arg(a, 6, true));
    return unit();
}

// Text and fonts.

BuiltinResult text(Interpreter& in, Args a, std::int64_t font, std::uint32_t colour) {
    Target t = target(in);
    gui::draw_text_font(t.pixels, t.width, t.height, string_arg(a, 0), int_arg(a, 1), int_arg(a, 2),
                        int_arg(a, 3, 1), font, colour);
    return unit();
}
BuiltinResult draw_text(Interpreter& in, Args a) {
    return text(in, a, gui::active_font_family(), color_arg(a, 4));
}
BuiltinResult draw_text_rgb(Interpreter& in, Args a) {
    return text(in, a, gui::active_font_family(), rgb_args(a, 4));
}
BuiltinResult draw_text_font(Interpreter& in, Args a) { return text(in, a, int_arg(a, 4), color_arg(a, 5)); }
BuiltinResult draw_text_font_rgb(Interpreter& in, Args a) {
    return text(in, a, int_arg(a, 4), rgb_args(a, 5));
}
BuiltinResult set_font(Interpreter&, Args a) {
    runtime::set_font_family(int_arg(a, 0));
    return unit();
}
BuiltinResult get_font(Interpreter&, Args) { return Value::make_int(gui::active_font_family()); }
BuiltinResult set_font_size(Interpreter&, Args a) {
    runtime::set_font_size(int_arg(a, 0, gui::kDefaultFontSize));
    return unit();
}
BuiltinResult get_font_size(Interpreter&, Args) { return Value::make_int(gui::active_font_size()); }
BuiltinResult load_font(Interpreter&, Args a) {
    return Value::make_int(gui::load_font_from_file(string_arg(a, 0)));
}

}  // namespace

void register_gui(BuiltinTable& t) {
    using B = BuiltinId;
    t[builtins::index(B::gui_init_window)] = init_window;
    t[builtins::index(B::gui_window_should_close)] = window_should_close;
    t[builtins::index(B::gui_poll_events)] = nothing;
    t[builtins::index(B::gui_close_window)] = close_window;
    t[builtins::index(B::gui_begin_frame)] = begin_frame;
    t[builtins::index(B::gui_end_frame)] = nothing;
    t[builtins::index(B::gui_get_delta_time)] = get_delta_time;
    t[builtins::index(B::gui_get_fps)] = get_fps;
    t[builtins::index(B::gui_get_window_width)] = get_window_width;
    t[builtins::index(B::gui_get_window_height)] = get_window_height;
    t[builtins::index(B::gui_set_window_title)] = set_window_title;
    t[builtins::index(B::gui_is_key_down)] = no_key;
    t[builtins::index(B::gui_is_key_pressed)] = no_key;
    t[builtins::index(B::gui_get_mouse_x)] = get_mouse_x;
    t[builtins::index(B::gui_get_mouse_y)] = get_mouse_y;
    t[builtins::index(B::gui_is_mouse_button_down)] = is_mouse_button_down;
    t[builtins::index(B::gui_is_mouse_clicked)] = is_mouse_clicked;
    t[builtins::index(B::gui_get_mouse_wheel)] = get_mouse_wheel;
    t[builtins::index(B::gui_clear)] = clear;
    t[builtins::index(B::gui_clear_rgb)] = clear_rgb;
    t[builtins::index(B::gui_draw_pixel)] = draw_pixel;
    t[builtins::index(B::gui_draw_pixel_rgb)] = draw_pixel_rgb;
    t[builtins::index(B::gui_draw_rect)] = draw_rect;
    t[builtins::index(B::gui_draw_rect_rgb)] = draw_rect_rgb;
    t[builtins::index(B::gui_draw_circle)] = draw_circle;
    t[builtins::index(B::gui_draw_circle_rgb)] = draw_circle_rgb;
    t[builtins::index(B::gui_draw_line)] = draw_line;
    t[builtins::index(B::gui_draw_line_rgb)] = draw_line_rgb;
    t[builtins::index(B::gui_draw_circle_aa)] = draw_circle_aa;
    t[builtins::index(B::gui_draw_capsule_aa)] = draw_capsule_aa;
    t[builtins::index(B::gui_draw_line_aa)] = draw_line_aa;
    t[builtins::index(B::gui_draw_rounded_rect)] = draw_rounded_rect;
    t[builtins::index(B::gui_draw_rounded_rect_outline)] = draw_rounded_rect_outline;
    t[builtins::index(B::gui_draw_shadow)] = draw_shadow;
    t[builtins::index(B::gui_draw_gradient_rect)] = draw_gradient_rect;
    t[builtins::index(B::gui_draw_text)] = draw_text;
    t[builtins::index(B::gui_draw_text_rgb)] = draw_text_rgb;
    t[builtins::index(B::gui_draw_text_font)] = draw_text_font;
    t[builtins::index(B::gui_draw_text_font_rgb)] = draw_text_font_rgb;
    t[builtins::index(B::gui_set_font_family)] = set_font;
    t[builtins::index(B::gui_set_font)] = set_font;
    t[builtins::index(B::gui_get_font_family)] = get_font;
    t[builtins::index(B::gui_get_font)] = get_font;
    t[builtins::index(B::gui_set_font_size)] = set_font_size;
    t[builtins::index(B::gui_get_font_size)] = get_font_size;
    t[builtins::index(B::gui_load_font)] = load_font;
}

}  // namespace orlith::interpreter
