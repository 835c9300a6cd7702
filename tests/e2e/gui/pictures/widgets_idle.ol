# Every drawing widget idle (the mouse far away), with a card, a badge and
# boxes, on a 320 x 200 frame.
# mouse: --mouse -500 -500
# snapshot: 320x200 044507ce244bbc92
#> false false false true 60 30

struct Color:
    r: Int
    g: Int
    b: Int
    a: Int

fn main() -> Int:
    gui_init_window(320, 200, "widgets")
    gui_clear(Color(226, 232, 240, 255))
    let white = Color(255, 255, 255, 255)
    let slate = Color(71, 85, 105, 255)
    ui_card(10, 10, 140, 90, 12, 4, white, Color(203, 213, 225, 255))
    ui_badge(20, 20, "NEW", Color(220, 38, 38, 255), white)
    let a = ui_button_modern(20, 52, 120, 36, 18, "Modern")
    let b = ui_button_styled(170, 10, 130, 40, 8, 2, Color(124, 58, 237, 255), white, white, "Styled")
    let c = ui_button_styled(170, 60, 130, 40, 0, 3, Color(14, 165, 233, 255), slate, white, "Square")
    let d = ui_toggle_switch(20, 120, true)
    ui_toggle_switch(80, 120, false)
    ui_switch_animated(140, 120, 50, 26, false, 0.5)
    let e = ui_slider_modern(20, 170, 120, 60, 0, 100)
    let f = ui_slider_styled(170, 170, 120, 30, 0, 100, Color(245, 158, 11, 255), Color(51, 65, 85, 255), white)
    gui_draw_box(210, 112, 40, 40, 10, 2, white, Color(220, 38, 38, 255))
    gui_draw_box(260, 112, 40, 40, 0, 2, white, Color(220, 38, 38, 0))
    print(a, b, c, d, e, f)
    return 0
