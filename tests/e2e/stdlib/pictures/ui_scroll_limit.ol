# The scroll helper with the wheel at -3 from 0 and max_scroll 50: limited
# to 50 (a bar 50 pixels wide).
# mouse: --wheel -3
# snapshot: 120x40 e05a7bf2cdd7675d
#> 50
include "std:ui"

fn main() -> Int:
    gui_init_window(120, 40, "scroll")
    gui_clear(ui_theme_bg())
    let scroll = ui_scroll_helper(0, 50)
    print(scroll)
    gui_draw_rect(10, 15, scroll, 10, ui_theme_accent())
    return 0
