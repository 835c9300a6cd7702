# One widget on a small dark canvas, for the widget picture cases: each case
# presets the mouse and draws one widget here, printing its result. Buttons,
# switches and the box sit at (20, 12); sliders at (20, 25), 100 wide, 0 to
# 100 from the value 60. A mouse at (40, 25) is inside every one of them.

struct Color:
    r: Int
    g: Int
    b: Int
    a: Int

fn scene(kind: String) -> Int:
    gui_init_window(140, 60, kind)
    gui_clear(Color(15, 23, 42, 255))
    let violet = Color(124, 58, 237, 255)
    let white = Color(255, 255, 255, 255)
    let amber = Color(245, 158, 11, 255)
    if kind == "button_modern":
        print(ui_button_modern(20, 12, 100, 36, 18, "Modern"))
    elif kind == "button_styled":
        print(ui_button_styled(20, 12, 100, 36, 8, 2, violet, white, white, "Styled"))
    elif kind == "button_styled_square":
        print(ui_button_styled(20, 12, 100, 36, 0, 3, violet, amber, white, "Square"))
    elif kind == "toggle_switch":
        print(ui_toggle_switch(20, 12, false))
    elif kind == "switch_animated":
        print(ui_switch_animated(20, 12, 50, 26, false, 0.5))
    elif kind == "slider_modern":
        print(ui_slider_modern(20, 25, 100, 60, 0, 100))
    elif kind == "slider_styled":
        print(ui_slider_styled(20, 25, 100, 60, 0, 100, amber, Color(51, 65, 85, 255), white))
    return 0
