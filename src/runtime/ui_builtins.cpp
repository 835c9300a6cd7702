// Immediate-mode widget and layout built-ins, and the composite
// gui_draw_box, over runtime/widgets.h, with each argument's default.
#include <iterator>

#include "runtime/gui_builtins.h"
#include "runtime/widgets.h"

namespace orlith::runtime {
namespace {

using Args = const GuiArgs&;

// The reply of the built-ins that only draw or move the layout cursor: it carries no value.
GuiReply unit() { return GuiReply::unit(); }

// Arguments are x, y, width and height, width and height defaulting to 100 by 30; the reply is
// true while the mouse is pressed or clicked inside.
GuiReply button(WindowState& w, Args a) {
    return GuiReply::of_bool(
        runtime::button_hit(w, a.integer(0), a.integer(1), a.integer(2, 100), a.integer(3, 30)));
}
// Argument 2 is not read here; the current state is argument 3, default false, and the reply is
// that state, flipped by a press inside the fixed hit box.
GuiReply checkbox(WindowState& w, Args a) {
    return GuiReply::of_bool(runtime::checkbox(w, a.integer(0), a.integer(1), a.boolean(3, false)));
}
// Arguments are x, y, width 100, height 20, then value, min and max 100; the reply is the value
// after any press, kept within min and max.
GuiReply slider_int(WindowState& w, Args a) {
    return GuiReply::of_int(runtime::slider_int(w, a.integer(0), a.integer(1), a.integer(2, 100),
                                                a.integer(3, 20), a.integer(4), a.integer(5),
                                                a.integer(6, 100)));
}
// Shared by ui_panel, ui_progress_bar and ui_layout_end, which accept any arguments and leave the
// window untouched.
GuiReply nothing(WindowState&, Args) { return unit(); }
// The last argument to layout_begin picks the direction: true stacks downward, false (begin_row)
// goes rightward; spacing defaults to 10.
GuiReply begin_column(WindowState& w, Args a) {
    runtime::layout_begin(w, a.integer(0), a.integer(1), a.integer(2, 10), true);
    return unit();
}
GuiReply begin_row(WindowState& w, Args a) {
    runtime::layout_begin(w, a.integer(0), a.integer(1), a.integer(2, 10), false);
    return unit();
}
// The cursor that layout_begin set and any later layout_advance moved.
GuiReply get_x(WindowState& w, Args) { return GuiReply::of_int(w.layout_x); }
GuiReply get_y(WindowState& w, Args) { return GuiReply::of_int(w.layout_y); }
GuiReply advance(WindowState& w, Args a) {
    runtime::layout_advance(w, a.integer(0), a.integer(1));
    return unit();
}
// Radius defaults to 8 and elevation to 4, so a card given only its box still gets a shadow;
// arguments 6 and 7 are fill and border colours.
GuiReply card(WindowState& w, Args a) {
    runtime::card(w, a.integer(0), a.integer(1), a.integer(2), a.integer(3), a.integer(4, 8), a.integer(5, 4),
                  a.colour(6), a.colour(7));
    return unit();
}
GuiReply badge(WindowState& w, Args a) {
    runtime::badge(w, a.integer(0), a.integer(1), a.text(2), a.colour(3), a.colour(4));
    return unit();
}
GuiReply button_modern(WindowState& w, Args a) {
    return GuiReply::of_bool(runtime::button_modern(w, a.integer(0), a.integer(1), a.integer(2, 120),
                                                    a.integer(3, 36), a.integer(4, 18), a.text(5)));
}
GuiReply button_styled(WindowState& w, Args a) {
    return GuiReply::of_bool(runtime::button_styled(w, a.integer(0), a.integer(1), a.integer(2, 120),
                                                    a.integer(3, 40), a.integer(4), a.integer(5), a.colour(6),
                                                    a.colour(7), a.colour(8), a.text(9)));
}
GuiReply toggle_switch(WindowState& w, Args a) {
    return GuiReply::of_bool(runtime::toggle_switch(w, a.integer(0), a.integer(1), a.boolean(2, false)));
}
// Argument 5 is the animation progress, default 0.0; it moves the knob but not the returned state.
GuiReply switch_animated(WindowState& w, Args a) {
    return GuiReply::of_bool(runtime::switch_animated(w, a.integer(0), a.integer(1), a.integer(2, 50),
                                                      a.integer(3, 26), a.boolean(4, false),
                                                      a.number(5, 0.0)));
}
GuiReply slider_modern(WindowState& w, Args a) {
    return GuiReply::of_int(runtime::slider_modern(w, a.integer(0), a.integer(1), a.integer(2, 140),
                                                   a.integer(3), a.integer(4), a.integer(5, 100)));
}
GuiReply slider_styled(WindowState& w, Args a) {
    return GuiReply::of_int(runtime::slider_styled(w, a.integer(0), a.integer(1), a.integer(2, 140),
                                                   a.integer(3), a.integer(4), a.integer(5, 100), a.colour(6),
                                                   a.colour(7), a.colour(8)));
}
GuiReply draw_box(WindowState& w, Args a) {
    runtime::draw_box(w, a.integer(0), a.integer(1), a.integer(2), a.integer(3), a.integer(4), a.integer(5),
                      a.colour(6), a.colour(7));
    return unit();
}

using B = BuiltinId;
constexpr GuiBuiltin kList[] = {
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
// Adding or removing an entry without changing kUiBuiltinCount stops the build here.
static_assert(std::size(kList) == kUiBuiltinCount);
}  // namespace

// Copied into a fixed-size std::array so other files see the table with its count in the type.
const std::array<GuiBuiltin, kUiBuiltinCount> kUiBuiltins = std::to_array(kList);

}  // namespace orlith::runtime
