# Widget results and the layout cursor with the machine's initial mouse: at
# (0, 0), no button down and no click, so widgets there are hovered only.
#n! Native compile error: 37:22: in function 'main': the result of 'ui_panel' is not available in native code
# native exit: 1
#> button false checkbox true false
#> toggle true false switch true false
#> slider_int 100 0 37
#> slider_modern 0 10 50
#> min above max gives max: 10 10
#> modern false styled false
#> column x 10 y 100
#> row x 45 y 0
#> nothing () () ()

struct Color:
    r: Int
    g: Int
    b: Int
    a: Int

fn main() -> Int:
    gui_init_window(200, 100, "widgets")
    let c = Color(200, 100, 50, 255)
    print("button", ui_button(0, 0, 100, 30, "x"), "checkbox", ui_checkbox(0, 0, "x", true), ui_checkbox(5, 5, "y", false))
    print("toggle", ui_toggle_switch(0, 0, true), ui_toggle_switch(0, 0, false), "switch", ui_switch_animated(0, 0, 50, 26, true, 0.5), ui_switch_animated(0, 0, 50, 26, false, 2.0))
    print("slider_int", ui_slider_int(0, 0, 100, 20, 250, 0, 100), ui_slider_int(0, 0, 100, 20, -3, 0, 100), ui_slider_int(0, 0, 100, 20, 37, 0, 100))
    print("slider_modern", ui_slider_modern(0, 0, 140, -5, 0, 100), ui_slider_modern(0, 0, 140, 10, 10, 10), ui_slider_modern(0, 0, 140, 50, 0, 100))
    print("min above max gives max:", ui_slider_modern(0, 0, 140, 5, 50, 10), ui_slider_styled(0, 0, 140, 99, 50, 10, c, c, c))
    print("modern", ui_button_modern(0, 0, 120, 36, 18, "Go"), "styled", ui_button_styled(0, 0, 120, 40, 6, 2, c, c, c, "Go"))
    ui_layout_begin_column(10, 20, 10)
    ui_layout_advance(100, 30)
    ui_layout_advance(100, 30)
    print("column x", ui_layout_get_x(), "y", ui_layout_get_y())
    ui_layout_begin_row(0, 0, 5)
    ui_layout_advance(40, 9)
    print("row x", ui_layout_get_x(), "y", ui_layout_get_y())
    print("nothing", ui_panel(0, 0, 10, 10, c, c), ui_progress_bar(0, 0, 10, 10, 5, c), ui_layout_end())
    return 0
