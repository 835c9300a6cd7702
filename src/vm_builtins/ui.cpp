// Immediate-mode widget and layout built-ins, and the composite gui_draw_box:
// adapters from VmValues to runtime/widgets.h on the machine's window.
#include "runtime/widgets.h"
#include "vm/builtin_table.h"
#include "vm/machine.h"
#include "vm_builtins/arguments.h"
#include "vm_builtins/colors.h"
#include "vm_builtins/vm_builtins.h"

namespace orlith::vm_builtins {
namespace {

using Args = std::span<VmValue>;

// Every handler that draws without answering returns this, so the script sees unit rather than a
// number or a Bool.
VmValue unit() { return VmValue::unit(); }

// The Bool comes straight from runtime::button_hit. Arguments 0 and 1 are read with no default;
// arguments 2 and 3 pass 100 and 30 as int_arg's defaults.
VmBuiltinResult button(OrlithVM& vm, Args a) {
    return VmValue::make_bool(
        runtime::button_hit(vm.frame_buffer(), int_arg(a, 0), int_arg(a, 1), int_arg(a, 2, 100), int_arg(a, 3, 30)));
}
VmBuiltinResult checkbox(OrlithVM& vm, Args a) {
    return VmValue::make_bool(
        runtime::checkbox(vm.frame_buffer(), int_arg(a, 0), int_arg(a, 1), bool_arg(a, 3, false)));
}
// Seven integer arguments go to runtime::slider_int, and its integer result goes back to the
// script. Arguments 2, 3 and 6 carry the defaults 100, 20 and 100; the others carry none.
VmBuiltinResult slider_int(OrlithVM& vm, Args a) {
    return VmValue::make_int(runtime::slider_int(vm.frame_buffer(), int_arg(a, 0), int_arg(a, 1), int_arg(a, 2, 100),
                                                 int_arg(a, 3, 20), int_arg(a, 4), int_arg(a, 5), int_arg(a, 6, 100)));
}
// ui_panel, ui_progress_bar and ui_layout_end are all bound to this handler in the table below, so
// a call to any of them returns unit and touches no window state.
VmBuiltinResult nothing(OrlithVM&, Args) { return unit(); }
// The final true tells layout_begin to stack along a column; begin_row passes false. Argument 2
// defaults to 10 in both.
VmBuiltinResult begin_column(OrlithVM& vm, Args a) {
    runtime::layout_begin(vm.frame_buffer(), int_arg(a, 0), int_arg(a, 1), int_arg(a, 2, 10), true);
    return unit();
}
VmBuiltinResult begin_row(OrlithVM& vm, Args a) {
    runtime::layout_begin(vm.frame_buffer(), int_arg(a, 0), int_arg(a, 1), int_arg(a, 2, 10), false);
    return unit();
}
// Reads the frame buffer's layout_x field directly, without calling into the runtime, so it shows
// whatever the last layout call left there.
VmBuiltinResult get_x(OrlithVM& vm, Args) { return VmValue::make_int(vm.frame_buffer().layout_x); }
VmBuiltinResult get_y(OrlithVM& vm, Args) { return VmValue::make_int(vm.frame_buffer().layout_y); }
VmBuiltinResult advance(OrlithVM& vm, Args a) {
    runtime::layout_advance(vm.frame_buffer(), int_arg(a, 0), int_arg(a, 1));
    return unit();
}
// Arguments 4 and 5 default to 8 and 4. Arguments 6 and 7 are colours, decoded by color_parts_arg.
VmBuiltinResult card(OrlithVM& vm, Args a) {
    runtime::card(vm.frame_buffer(), int_arg(a, 0), int_arg(a, 1), int_arg(a, 2), int_arg(a, 3), int_arg(a, 4, 8),
                  int_arg(a, 5, 4), color_parts_arg(a, 6), color_parts_arg(a, 7));
    return unit();
}
VmBuiltinResult badge(OrlithVM& vm, Args a) {
    runtime::badge(vm.frame_buffer(), int_arg(a, 0), int_arg(a, 1), string_arg(a, 2), color_parts_arg(a, 3),
                   color_parts_arg(a, 4));
    return unit();
}
VmBuiltinResult button_modern(OrlithVM& vm, Args a) {
    return VmValue::make_bool(runtime::button_modern(vm.frame_buffer(), int_arg(a, 0), int_arg(a, 1),
                                                     int_arg(a, 2, 120), int_arg(a, 3, 36), int_arg(a, 4, 18),
                                                     string_arg(a, 5)));
}
// Arguments 4 and 5 have no written default, unlike the size arguments 2 and 3. The three colours
// at 6 to 8 come before the label text at 9.
VmBuiltinResult button_styled(OrlithVM& vm, Args a) {
    return VmValue::make_bool(runtime::button_styled(
        vm.frame_buffer(), int_arg(a, 0), int_arg(a, 1), int_arg(a, 2, 120), int_arg(a, 3, 40), int_arg(a, 4),
        int_arg(a, 5), color_parts_arg(a, 6), color_parts_arg(a, 7), color_parts_arg(a, 8), string_arg(a, 9)));
}
VmBuiltinResult toggle_switch(OrlithVM& vm, Args a) {
    return VmValue::make_bool(
        runtime::toggle_switch(vm.frame_buffer(), int_arg(a, 0), int_arg(a, 1), bool_arg(a, 2, false)));
}
// Argument 5 is read with number_arg, with 0.0 as its default, rather than with int_arg like the
// other numeric arguments.
VmBuiltinResult switch_animated(OrlithVM& vm, Args a) {
    return VmValue::make_bool(runtime::switch_animated(vm.frame_buffer(), int_arg(a, 0), int_arg(a, 1),
                                                       int_arg(a, 2, 50), int_arg(a, 3, 26), bool_arg(a, 4, false),
                                                       number_arg(a, 5, 0.0)));
}
VmBuiltinResult slider_modern(OrlithVM& vm, Args a) {
    return VmValue::make_int(runtime::slider_modern(vm.frame_buffer(), int_arg(a, 0), int_arg(a, 1),
                                                    int_arg(a, 2, 140), int_arg(a, 3), int_arg(a, 4),
                                                    int_arg(a, 5, 100)));
}
VmBuiltinResult slider_styled(OrlithVM& vm, Args a) {
    return VmValue::make_int(runtime::slider_styled(
        vm.frame_buffer(), int_arg(a, 0), int_arg(a, 1), int_arg(a, 2, 140), int_arg(a, 3), int_arg(a, 4),
        int_arg(a, 5, 100), color_parts_arg(a, 6), color_parts_arg(a, 7), color_parts_arg(a, 8)));
}
// Registered here as gui_draw_box, not in register_gui. It takes six integers with no defaults,
// followed by two colours.
VmBuiltinResult draw_box(OrlithVM& vm, Args a) {
    runtime::draw_box(vm.frame_buffer(), int_arg(a, 0), int_arg(a, 1), int_arg(a, 2), int_arg(a, 3), int_arg(a, 4),
                      int_arg(a, 5), color_parts_arg(a, 6), color_parts_arg(a, 7));
    return unit();
}

}  // namespace

void register_ui() {
    using B = BuiltinId;
    // Each pair binds one BuiltinId to its handler; several ids may share one handler, as with
    // nothing.
    const std::pair<BuiltinId, VmBuiltinHandler> table[] = {
        {B::ui_button, button},
        {B::ui_checkbox, checkbox},
        {B::ui_slider_int, slider_int},
        {B::ui_panel, nothing},
        {B::ui_progress_bar, nothing},
        {B::ui_layout_begin_column, begin_column},
        {B::ui_layout_begin_row, begin_row},
        {B::ui_layout_get_x, get_x},
        {B::ui_layout_get_y, get_y},
        {B::ui_layout_advance, advance},
        {B::ui_layout_end, nothing},
        {B::ui_card, card},
        {B::ui_badge, badge},
        {B::ui_button_modern, button_modern},
        {B::ui_button_styled, button_styled},
        {B::ui_toggle_switch, toggle_switch},
        {B::ui_switch_animated, switch_animated},
        {B::ui_slider_modern, slider_modern},
        {B::ui_slider_styled, slider_styled},
        {B::gui_draw_box, draw_box},
    };
    // Each pair goes into the machine's process-wide handler table through vm::register_builtin,
    // in the order the table lists them.
    for (const auto& [id, handler] : table) vm::register_builtin(id, handler);
}

}  // namespace orlith::vm_builtins
