// Window, input, drawing and text built-ins: adapters from VmValues to the
// window rules of runtime/window.h and the primitives of src/gui, working on
// the machine's off-screen window. None of them fails.
#include "gui/draw.h"
#include "gui/text.h"
#include "runtime/window.h"
#include "vm/builtin_table.h"
#include "vm/machine.h"
#include "vm_builtins/arguments.h"
#include "vm_builtins/colors.h"
#include "vm_builtins/vm_builtins.h"

namespace orlith::vm_builtins {
namespace {

using Args = std::span<VmValue>;

VmValue unit() { return VmValue::unit(); }

using Target = runtime::FrameTarget;

Target target(OrlithVM& vm) { return runtime::frame_target(vm.frame_buffer()); }

// Window, frame and timing.

VmBuiltinResult init_window(OrlithVM& vm, Args a) {
    return VmValue::make_int(runtime::init_window(vm.frame_buffer(), int_arg(a, 0, 800), int_arg(a, 1, 600)));
}
VmBuiltinResult window_should_close(OrlithVM& vm, Args) {
    return VmValue::make_bool(runtime::window_should_close(vm.frame_buffer()));
}
VmBuiltinResult nothing(OrlithVM&, Args) { return unit(); }
VmBuiltinResult close_window(OrlithVM& vm, Args) {
    runtime::close_window(vm.frame_buffer());
    return unit();
}
VmBuiltinResult begin_frame(OrlithVM& vm, Args) {
    runtime::begin_frame(vm.frame_buffer());
    return unit();
}
VmBuiltinResult get_delta_time(OrlithVM& vm, Args) { return VmValue::make_float(vm.frame_buffer().delta_seconds); }
VmBuiltinResult get_fps(OrlithVM& vm, Args) { return VmValue::make_int(vm.frame_buffer().fps); }
VmBuiltinResult get_window_width(OrlithVM& vm, Args) { return VmValue::make_int(vm.frame_buffer().width); }
VmBuiltinResult get_window_height(OrlithVM& vm, Args) { return VmValue::make_int(vm.frame_buffer().height); }
VmBuiltinResult set_window_title(OrlithVM& vm, Args a) {
    vm.frame_buffer().title = std::string(string_arg(a, 0));
    return unit();
}

// Input.

VmBuiltinResult no_key(OrlithVM&, Args) { return VmValue::make_bool(false); }
VmBuiltinResult get_mouse_x(OrlithVM& vm, Args) { return VmValue::make_int(vm.frame_buffer().mouse_x); }
VmBuiltinResult get_mouse_y(OrlithVM& vm, Args) { return VmValue::make_int(vm.frame_buffer().mouse_y); }
VmBuiltinResult is_mouse_button_down(OrlithVM& vm, Args a) {
    return VmValue::make_bool(runtime::is_mouse_button_down(vm.frame_buffer(), int_arg(a, 0)));
}
VmBuiltinResult is_mouse_clicked(OrlithVM& vm, Args) { return VmValue::make_bool(vm.frame_buffer().mouse_clicked); }
VmBuiltinResult get_mouse_wheel(OrlithVM& vm, Args) {
    return VmValue::make_int(runtime::take_mouse_wheel(vm.frame_buffer()));
}

// Clearing and pixels.

VmBuiltinResult clear(OrlithVM& vm, Args a) {
    runtime::clear_window(vm.frame_buffer(), color_arg(a, 0));
    return unit();
}
VmBuiltinResult clear_rgb(OrlithVM& vm, Args a) {
    runtime::clear_window(vm.frame_buffer(), rgb_args(a, 0));
    return unit();
}
VmBuiltinResult draw_pixel(OrlithVM& vm, Args a) {
    runtime::draw_pixel(vm.frame_buffer(), int_arg(a, 0), int_arg(a, 1), color_arg(a, 2));
    return unit();
}
VmBuiltinResult draw_pixel_rgb(OrlithVM& vm, Args a) {
    runtime::draw_pixel(vm.frame_buffer(), int_arg(a, 0), int_arg(a, 1), rgb_args(a, 2));
    return unit();
}

// Shapes: the colour comes after the geometry, as a Color or as r, g, b.

VmBuiltinResult draw_rect(OrlithVM& vm, Args a) {
    Target t = target(vm);
    gui::draw_rect(t.pixels, t.width, t.height, int_arg(a, 0), int_arg(a, 1), int_arg(a, 2), int_arg(a, 3),
                   color_arg(a, 4));
    return unit();
}
VmBuiltinResult draw_rect_rgb(OrlithVM& vm, Args a) {
    Target t = target(vm);
    gui::draw_rect(t.pixels, t.width, t.height, int_arg(a, 0), int_arg(a, 1), int_arg(a, 2), int_arg(a, 3),
                   rgb_args(a, 4));
    return unit();
}
VmBuiltinResult draw_circle(OrlithVM& vm, Args a) {
    Target t = target(vm);
    gui::draw_circle(t.pixels, t.width, t.height, int_arg(a, 0), int_arg(a, 1), int_arg(a, 2), color_arg(a, 3));
    return unit();
}
VmBuiltinResult draw_circle_rgb(OrlithVM& vm, Args a) {
    Target t = target(vm);
    gui::draw_circle(t.pixels, t.width, t.height, int_arg(a, 0), int_arg(a, 1), int_arg(a, 2), rgb_args(a, 3));
    return unit();
}
VmBuiltinResult draw_line(OrlithVM& vm, Args a) {
    Target t = target(vm);
    gui::draw_line(t.pixels, t.width, t.height, int_arg(a, 0), int_arg(a, 1), int_arg(a, 2), int_arg(a, 3),
                   color_arg(a, 4));
    return unit();
}
VmBuiltinResult draw_line_rgb(OrlithVM& vm, Args a) {
    Target t = target(vm);
    gui::draw_line(t.pixels, t.width, t.height, int_arg(a, 0), int_arg(a, 1), int_arg(a, 2), int_arg(a, 3),
                   rgb_args(a, 4));
    return unit();
}
VmBuiltinResult draw_circle_aa(OrlithVM& vm, Args a) {
    Target t = target(vm);
    gui::draw_circle_aa(t.pixels, t.width, t.height, int_arg(a, 0), int_arg(a, 1), int_arg(a, 2), color_arg(a, 3));
    return unit();
}
VmBuiltinResult draw_capsule_aa(OrlithVM& vm, Args a) {
    Target t = target(vm);
    gui::draw_capsule_aa(t.pixels, t.width, t.height, int_arg(a, 0), int_arg(a, 1), int_arg(a, 2), int_arg(a, 3),
                         int_arg(a, 4, 1), color_arg(a, 5));
    return unit();
}
VmBuiltinResult draw_line_aa(OrlithVM& vm, Args a) {
    Target t = target(vm);
    gui::draw_line_aa(t.pixels, t.width, t.height, int_arg(a, 0), int_arg(a, 1), int_arg(a, 2), int_arg(a, 3),
                      int_arg(a, 4, 1), color_arg(a, 5));
    return unit();
}
VmBuiltinResult draw_rounded_rect(OrlithVM& vm, Args a) {
    Target t = target(vm);
    gui::draw_rounded_rect(t.pixels, t.width, t.height, int_arg(a, 0), int_arg(a, 1), int_arg(a, 2), int_arg(a, 3),
                           int_arg(a, 4), color_arg(a, 5));
    return unit();
}
VmBuiltinResult draw_rounded_rect_outline(OrlithVM& vm, Args a) {
    Target t = target(vm);
    gui::draw_rounded_rect_outline(t.pixels, t.width, t.height, int_arg(a, 0), int_arg(a, 1), int_arg(a, 2),
                                   int_arg(a, 3), int_arg(a, 4), int_arg(a, 5, 1), color_arg(a, 6));
    return unit();
}
VmBuiltinResult draw_shadow(OrlithVM& vm, Args a) {
    Target t = target(vm);
    gui::draw_shadow(t.pixels, t.width, t.height, int_arg(a, 0), int_arg(a, 1), int_arg(a, 2), int_arg(a, 3),
                     int_arg(a, 4), int_arg(a, 5, 4), color_arg(a, 6));
    return unit();
}
VmBuiltinResult draw_gradient_rect(OrlithVM& vm, Args a) {
    Target t = target(vm);
    gui::draw_gradient_rect(t.pixels, t.width, t.height, int_arg(a, 0), int_arg(a, 1), int_arg(a, 2), int_arg(a, 3),
                            color_arg(a, 4), color_arg(a, 5), bool_arg(a, 6, true));
    return unit();
}

// Text and fonts.

VmBuiltinResult text(OrlithVM& vm, Args a, std::int64_t font, std::uint32_t colour) {
    Target t = target(vm);
    gui::draw_text_font(t.pixels, t.width, t.height, string_arg(a, 0), int_arg(a, 1), int_arg(a, 2), int_arg(a, 3, 1),
                        font, colour);
    return unit();
}
VmBuiltinResult draw_text(OrlithVM& vm, Args a) { return text(vm, a, gui::active_font_family(), color_arg(a, 4)); }
VmBuiltinResult draw_text_rgb(OrlithVM& vm, Args a) { return text(vm, a, gui::active_font_family(), rgb_args(a, 4)); }
VmBuiltinResult draw_text_font(OrlithVM& vm, Args a) { return text(vm, a, int_arg(a, 4), color_arg(a, 5)); }
VmBuiltinResult draw_text_font_rgb(OrlithVM& vm, Args a) { return text(vm, a, int_arg(a, 4), rgb_args(a, 5)); }
VmBuiltinResult set_font(OrlithVM&, Args a) {
    runtime::set_font_family(int_arg(a, 0));
    return unit();
}
VmBuiltinResult get_font(OrlithVM&, Args) { return VmValue::make_int(gui::active_font_family()); }
VmBuiltinResult set_font_size(OrlithVM&, Args a) {
    runtime::set_font_size(int_arg(a, 0, gui::kDefaultFontSize));
    return unit();
}
VmBuiltinResult get_font_size(OrlithVM&, Args) { return VmValue::make_int(gui::active_font_size()); }
VmBuiltinResult load_font(OrlithVM&, Args a) { return VmValue::make_int(gui::load_font_from_file(string_arg(a, 0))); }

}  // namespace

void register_gui() {
    using B = BuiltinId;
    const std::pair<BuiltinId, VmBuiltinHandler> table[] = {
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
        {B::gui_clear, clear},
        {B::gui_clear_rgb, clear_rgb},
        {B::gui_draw_pixel, draw_pixel},
        {B::gui_draw_pixel_rgb, draw_pixel_rgb},
        {B::gui_draw_rect, draw_rect},
        {B::gui_draw_rect_rgb, draw_rect_rgb},
        {B::gui_draw_circle, draw_circle},
        {B::gui_draw_circle_rgb, draw_circle_rgb},
        {B::gui_draw_line, draw_line},
        {B::gui_draw_line_rgb, draw_line_rgb},
        {B::gui_draw_circle_aa, draw_circle_aa},
        {B::gui_draw_capsule_aa, draw_capsule_aa},
        {B::gui_draw_line_aa, draw_line_aa},
        {B::gui_draw_rounded_rect, draw_rounded_rect},
        {B::gui_draw_rounded_rect_outline, draw_rounded_rect_outline},
        {B::gui_draw_shadow, draw_shadow},
        {B::gui_draw_gradient_rect, draw_gradient_rect},
        {B::gui_draw_text, draw_text},
        {B::gui_draw_text_rgb, draw_text_rgb},
        {B::gui_draw_text_font, draw_text_font},
        {B::gui_draw_text_font_rgb, draw_text_font_rgb},
        {B::gui_set_font_family, set_font},
        {B::gui_set_font, set_font},
        {B::gui_get_font_family, get_font},
        {B::gui_get_font, get_font},
        {B::gui_set_font_size, set_font_size},
        {B::gui_get_font_size, get_font_size},
        {B::gui_load_font, load_font},
    };
    for (const auto& [id, handler] : table) vm::register_builtin(id, handler);
}

}  // namespace orlith::vm_builtins
