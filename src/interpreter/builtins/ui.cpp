// Immediate-mode widget and layout built-ins, and the composite
// gui_draw_box: adapters from interpreter values to runtime/widgets.h on the
// interpreter's window. None of them fails.
#include "interpreter/builtins/arguments.h"
#include "interpreter/builtins/builtin_table.h"
#include "interpreter/builtins/colors.h"
#include "runtime/widgets.h"

namespace orlith::interpreter {
namespace {

using Args = std::span<Value>;

// This is a short helper for the many built-ins below that only draw and return unit.
Value unit() { return Value::unit(); }

BuiltinResult button(Interpreter& in, Args a) {
    // The width and height default to 100 and 30. The Bool is runtime::button_hit's answer for
    // this frame.
    return Value::make_bool(runtime::button_hit(in.window(), int_arg(a, 0), int_arg(a, 1), int_arg(a, 2, 100),
                                                int_arg(a, 3, 30)));
}
BuiltinResult checkbox(Interpreter& in, Args a) {
    // The checked state is read from the fourth argument (index 3), defaulting to false. The third
    // argument is passed over.
    return Value::make_bool(
        runtime::checkbox(in.window(), int_arg(a, 0), int_arg(a, 1), bool_arg(a, 3, false)));
}
BuiltinResult slider_int(Interpreter& in, Args a) {
    // Positions 2 and 3 default to a size of 100 by 20, and position 6 defaults to 100. The Int
    // returned is the value runtime::slider_int reports.
    return Value::make_int(runtime::slider_int(in.window(), int_arg(a, 0), int_arg(a, 1), int_arg(a, 2, 100),
                                               int_arg(a, 3, 20), int_arg(a, 4), int_arg(a, 5),
                                               int_arg(a, 6, 100)));
}
// This serves ui_panel, ui_progress_bar and ui_layout_end, which draw nothing and change no layout
// state.
BuiltinResult nothing(Interpreter&, Args) { return unit(); }
BuiltinResult begin_column(Interpreter& in, Args a) {
    // The gap defaults to 10. The final true makes the layout a column, and begin_row passes false
    // for a row.
    runtime::layout_begin(in.window(), int_arg(a, 0), int_arg(a, 1), int_arg(a, 2, 10), true);
    return unit();
}
BuiltinResult begin_row(Interpreter& in, Args a) {
    runtime::layout_begin(in.window(), int_arg(a, 0), int_arg(a, 1), int_arg(a, 2, 10), false);
    return unit();
}
// This reads the window's layout cursor as left by the last layout_begin or layout_advance.
BuiltinResult get_x(Interpreter& in, Args) { return Value::make_int(in.window().layout_x); }
// It works like get_x but for the vertical coordinate.
BuiltinResult get_y(Interpreter& in, Args) { return Value::make_int(in.window().layout_y); }
BuiltinResult advance(Interpreter& in, Args a) {
    // Both arguments are passed to runtime::layout_advance, which moves the cursor that get_x and
    // get_y read.
    runtime::layout_advance(in.window(), int_arg(a, 0), int_arg(a, 1));
    return unit();
}
BuiltinResult card(Interpreter& in, Args a) {
    // Positions 4 and 5 default to 8 and 4. The two colours are read through color_parts_arg from
    // positions 6 and 7.
    runtime::card(in.window(), int_arg(a, 0), int_arg(a, 1), int_arg(a, 2), int_arg(a, 3), int_arg(a, 4, 8),
                  int_arg(a, 5, 4), color_parts_arg(a, 6), color_parts_arg(a, 7));
    return unit();
}
BuiltinResult badge(Interpreter& in, Args a) {
    // The label is the third argument. The two colours follow it at positions 3 and 4.
    runtime::badge(in.window(), int_arg(a, 0), int_arg(a, 1), string_arg(a, 2), color_parts_arg(a, 3),
                   color_parts_arg(a, 4));
    return unit();
}
BuiltinResult button_modern(Interpreter& in, Args a) {
    // The defaults are 120 by 36, with 18 at position 4. The label is the sixth argument.
    return Value::make_bool(runtime::button_modern(in.window(), int_arg(a, 0), int_arg(a, 1),
                                                   int_arg(a, 2, 120), int_arg(a, 3, 36), int_arg(a, 4, 18),
                                                   string_arg(a, 5)));
}
BuiltinResult button_styled(Interpreter& in, Args a) {
    // The size defaults to 120 by 40. Three colours at positions 6 to 8 precede the label at
    // position 9.
    return Value::make_bool(
        runtime::button_styled(in.window(), int_arg(a, 0), int_arg(a, 1), int_arg(a, 2, 120),
                               int_arg(a, 3, 40), int_arg(a, 4), int_arg(a, 5), color_parts_arg(a, 6),
                               color_parts_arg(a, 7), color_parts_arg(a, 8), string_arg(a, 9)));
}
BuiltinResult toggle_switch(Interpreter& in, Args a) {
    // The state is the third argument, defaulting to false. The Bool returned comes from
    // runtime::toggle_switch.
    return Value::make_bool(
        runtime::toggle_switch(in.window(), int_arg(a, 0), int_arg(a, 1), bool_arg(a, 2, false)));
}
BuiltinResult switch_animated(Interpreter& in, Args a) {
    // The sixth argument is read with number_arg, defaulting to 0.0, while the size defaults to 50
    // by 26.
    return Value::make_bool(runtime::switch_animated(in.window(), int_arg(a, 0), int_arg(a, 1),
                                                     int_arg(a, 2, 50), int_arg(a, 3, 26),
                                                     bool_arg(a, 4, false), number_arg(a, 5, 0.0)));
}
BuiltinResult slider_modern(Interpreter& in, Args a) {
    // The width defaults to 140 and position 5 to 100. The Int returned is
    // runtime::slider_modern's value.
    return Value::make_int(runtime::slider_modern(in.window(), int_arg(a, 0), int_arg(a, 1),
                                                  int_arg(a, 2, 140), int_arg(a, 3), int_arg(a, 4),
                                                  int_arg(a, 5, 100)));
}
BuiltinResult slider_styled(Interpreter& in, Args a) {
    // This takes the same leading arguments as slider_modern, followed by three colours at
    // positions 6 to 8.
    return Value::make_int(runtime::slider_styled(
        in.window(), int_arg(a, 0), int_arg(a, 1), int_arg(a, 2, 140), int_arg(a, 3), int_arg(a, 4),
        int_arg(a, 5, 100), color_parts_arg(a, 6), color_parts_arg(a, 7), color_parts_arg(a, 8)));
}
BuiltinResult draw_box(Interpreter& in, Args a) {
    // Six Int arguments are followed by two colours, and the whole box is drawn by
    // runtime::draw_box in one call.
    runtime::draw_box(in.window(), int_arg(a, 0), int_arg(a, 1), int_arg(a, 2), int_arg(a, 3), int_arg(a, 4),
                      int_arg(a, 5), color_parts_arg(a, 6), color_parts_arg(a, 7));
    return unit();
}

}  // namespace

// gui_draw_box is registered here alongside the ui_ entries, and three slots share the nothing
// function.
void register_ui(BuiltinTable& t) {
    using B = BuiltinId;
    t[builtins::index(B::ui_button)] = button;
    t[builtins::index(B::ui_checkbox)] = checkbox;
    t[builtins::index(B::ui_slider_int)] = slider_int;
    t[builtins::index(B::ui_panel)] = nothing;
    t[builtins::index(B::ui_progress_bar)] = nothing;
    t[builtins::index(B::ui_layout_begin_column)] = begin_column;
    t[builtins::index(B::ui_layout_begin_row)] = begin_row;
    t[builtins::index(B::ui_layout_get_x)] = get_x;
    t[builtins::index(B::ui_layout_get_y)] = get_y;
    t[builtins::index(B::ui_layout_advance)] = advance;
    t[builtins::index(B::ui_layout_end)] = nothing;
    t[builtins::index(B::ui_card)] = card;
    t[builtins::index(B::ui_badge)] = badge;
    t[builtins::index(B::ui_button_modern)] = button_modern;
    t[builtins::index(B::ui_button_styled)] = button_styled;
    t[builtins::index(B::ui_toggle_switch)] = toggle_switch;
    t[builtins::index(B::ui_switch_animated)] = switch_animated;
    t[builtins::index(B::ui_slider_modern)] = slider_modern;
    t[builtins::index(B::ui_slider_styled)] = slider_styled;
    t[builtins::index(B::gui_draw_box)] = draw_box;
}

}  // namespace orlith::interpreter
