# Every drawing primitive once, opaque and translucent, partly clipped at the
# edges, on a 200 x 150 frame.
# snapshot: 200x150 5502c98bba645d41

struct Color:
    r: Int
    g: Int
    b: Int
    a: Int

fn main() -> Int:
    gui_init_window(200, 150, "primitives")
    gui_clear(Color(240, 240, 235, 255))
    let red = Color(220, 38, 38, 255)
    let blue = Color(37, 99, 235, 255)
    let green = Color(22, 163, 74, 255)
    let glass = Color(147, 51, 234, 128)
    gui_draw_gradient_rect(0, 0, 200, 24, Color(14, 165, 233, 255), Color(236, 72, 153, 255), false)
    gui_draw_gradient_rect(170, 30, 30, 90, Color(250, 204, 21, 255), Color(250, 204, 21, 0), true)
    gui_draw_rect(-10, 30, 40, 20, red)
    gui_draw_rect_rgb(36, 30, 20, 20, 30, 30, 30)
    gui_draw_circle(75, 40, 10, blue)
    gui_draw_circle_rgb(100, 40, 6, 120, 120, 120)
    gui_draw_circle_aa(130, 40, 11, green)
    gui_draw_circle_aa(150, 48, 9, glass)
    gui_draw_line(5, 60, 60, 95, Color(0, 0, 0, 255))
    gui_draw_line_rgb(5, 95, 60, 60, 200, 0, 0)
    gui_draw_line_aa(70, 60, 120, 95, 1, blue)
    gui_draw_line_aa(80, 60, 130, 95, 4, glass)
    gui_draw_capsule_aa(140, 65, 160, 95, 6, green)
    gui_draw_shadow(12, 108, 50, 26, 8, 10, Color(0, 0, 0, 160))
    gui_draw_rounded_rect(12, 108, 50, 26, 8, Color(255, 255, 255, 255))
    gui_draw_rounded_rect_outline(12, 108, 50, 26, 8, 2, blue)
    gui_draw_rounded_rect(72, 108, 40, 26, 13, glass)
    gui_draw_rounded_rect_outline(120, 104, 40, 34, 0, 3, red)
    gui_draw_box(166, 126, 40, 30, 0, 2, Color(250, 204, 21, 255), Color(0, 0, 0, 255))
    gui_draw_pixel(198, 2, Color(0, 0, 0, 255))
    gui_draw_pixel_rgb(199, 3, 0, 0, 0)
    gui_draw_pixel(200, 0, red)
    return 0
