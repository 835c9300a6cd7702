# Every drawing built-in gives Unit, before a window (drawing nothing) and
# after one, whatever its coordinates.
#n! Native compile error: 18:11: in function 'draw_all': the result of 'gui_clear' is not available in native code
# native exit: 1
#> () () () () () () () () () () () ()
#> () () () () () () () () () () () ()
#> () () () () () () () () () () () ()
#> () () () () () () () () () () () ()
#> () () () () () ()

struct Color:
    r: Int
    g: Int
    b: Int
    a: Int

fn draw_all(c: Color, big: Int):
    print(gui_clear(c), gui_clear_rgb(1, 2, 3), gui_draw_pixel(big, -big, c), gui_draw_pixel_rgb(0, 0, 1, 2, 3), gui_draw_rect(-big, -big, big, big, c), gui_draw_rect_rgb(0, 0, 5, 5, 9, 9, 9), gui_draw_circle(big, big, big, c), gui_draw_circle_rgb(3, 3, 2, 1, 1, 1), gui_draw_line(-big, 0, big, 3, c), gui_draw_line_rgb(0, 0, 9, 9, 4, 4, 4), gui_draw_circle_aa(2, 2, big, c), gui_draw_capsule_aa(-big, -big, big, big, 3, c))
    print(gui_draw_line_aa(0, 0, big, 1, big, c), gui_draw_rounded_rect(0, 0, big, big, big, c), gui_draw_rounded_rect_outline(-big, -big, big, big, 4, big, c), gui_draw_shadow(0, 0, 9, 9, 3, big, c), gui_draw_gradient_rect(0, 0, big, 5, c, c, false), gui_draw_box(0, 0, 9, 9, 0, big, c, c), gui_draw_text("text", big, 0, big, c), gui_draw_text_rgb("text", 0, 0, 1, 1, 2, 3), gui_draw_text_font("text", 0, -big, 2, 1, c), gui_draw_text_font_rgb("text", 0, 0, 1, 0, 1, 2, 3), gui_set_font(0), gui_set_font_size(18))

fn main() -> Int:
    let c = Color(10, 20, 30, 128)
    draw_all(c, 1000000000000000000)
    gui_init_window(30, 20, "results")
    draw_all(c, 9223372036854775807)
    print(gui_poll_events(), gui_begin_frame(), gui_end_frame(), gui_set_window_title("t"), gui_close_window(), gui_set_font_family(0))
    return 0
