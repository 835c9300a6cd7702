# Text in the embedded font (font 0) at two sizes and scale 2, the serif,
# mono and bold bitmap families, a bitmap font loaded from a file and a
# translucent line, on a 240 x 150 frame.
# snapshot: 240x150 9df7faac8b5eadb8
#> loaded font id 4

struct Color:
    r: Int
    g: Int
    b: Int
    a: Int

fn main() -> Int:
    gui_init_window(240, 150, "text")
    gui_clear(Color(255, 255, 255, 255))
    let ink = Color(17, 24, 39, 255)
    gui_draw_text("Orlith draws text", 4, 2, 1, ink)
    gui_set_font_size(12)
    gui_draw_text_font("Small 0-9 {}", 4, 26, 1, 0, ink)
    gui_draw_text_font_rgb("Scale 2", 150, 22, 2, 0, 37, 99, 235)
    gui_draw_text_font("Serif: Ring 1 Alpha", 4, 54, 1, 1, ink)
    gui_draw_text_font("Mono: 0170 = [x] {}", 4, 66, 1, 2, ink)
    gui_draw_text_font("Bold: Heavy ink!", 4, 78, 1, 3, ink)
    gui_draw_text_font("Big", 160, 64, 3, 3, Color(220, 38, 38, 255))
    let id = gui_load_font("tiny_font.txt")
    print("loaded font id", id)
    gui_draw_text_font("AB from a file", 4, 92, 2, id, ink)
    gui_set_font(2)
    gui_draw_text("Active family 2", 4, 112, 1, Color(22, 163, 74, 128))
    gui_draw_text_rgb("ends here", 4, 124, 1, 147, 51, 234)
    gui_set_font(0)
    gui_set_font_size(18)
    gui_draw_text_rgb("x", 230, 130, 1, 0, 0, 0)
    return 0
