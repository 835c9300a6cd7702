# 200 frames of an 800 x 600 scene: every drawing primitive and text in the
# fonts 0 to 3. Prints a line of the last frame's state when done.

struct Color:
    r: Int
    g: Int
    b: Int
    a: Int

fn main() -> Int:
    gui_init_window(800, 600, "bench")
    let bg = Color(245, 245, 240, 255)
    let red = Color(220, 38, 38, 255)
    let blue = Color(37, 99, 235, 255)
    let green = Color(22, 163, 74, 200)
    let ink = Color(17, 24, 39, 255)
    let shade = Color(0, 0, 0, 120)
    let top = Color(14, 165, 233, 255)
    let bottom = Color(236, 72, 153, 255)
    let frame = 0
    while frame < 200:
        gui_begin_frame()
        gui_clear(bg)
        gui_draw_gradient_rect(0, 0, 800, 80, top, bottom, true)
        let i = 0
        while i < 20:
            let x = (i * 37 + frame) % 760
            let y = 100 + (i * 53) % 380
            gui_draw_rect(x, y, 30, 20, red)
            gui_draw_circle(x + 15, y + 40, 8, blue)
            gui_draw_circle_aa(x + 40, y + 20, 10, green)
            gui_draw_line(x, y, x + 60, y + 45, ink)
            i = i + 1
        i = 0
        while i < 10:
            let x = 40 + i * 75
            gui_draw_line_aa(x, 300, x + 50, 380, 3, blue)
            gui_draw_capsule_aa(x, 400, x + 40, 420, 5, green)
            gui_draw_shadow(x, 450, 60, 40, 8, 8, shade)
            gui_draw_rounded_rect(x, 450, 60, 40, 8, Color(255, 255, 255, 255))
            gui_draw_rounded_rect_outline(x, 450, 60, 40, 8, 2, blue)
            i = i + 1
        gui_draw_text_font("The quick brown fox jumps over the lazy dog 0123456789", 10, 510, 1, 0, ink)
        gui_draw_text_font("The quick brown fox jumps over the lazy dog 0123456789", 10, 540, 1, 1, ink)
        gui_draw_text_font("The quick brown fox jumps over the lazy dog 0123456789", 10, 555, 1, 2, ink)
        gui_draw_text_font("The quick brown fox jumps over the lazy dog 0123456789", 10, 570, 1, 3, ink)
        gui_end_frame()
        frame = frame + 1
    print("frames", frame, "size", gui_get_window_width(), gui_get_window_height())
    return 0
