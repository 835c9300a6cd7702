# The scroll helper with the wheel at -3: from 0 it moves 72 pixels (within
# max_scroll 100); reading the wheel takes it, so a second call in the same
# frame keeps its scroll. A bar as wide as the new position shows it.
# mouse: --wheel -3
# snapshot: 120x40 7a47e55e7047ee85
#> 72 90
include "std:ui"

fn main() -> Int:
    gui_init_window(120, 40, "scroll")
    gui_clear(ui_theme_bg())
    let scroll = ui_scroll_helper(0, 100)
    print(scroll, ui_scroll_helper(90, 100))
    gui_draw_rect(10, 15, scroll, 10, ui_theme_accent())
    return 0
