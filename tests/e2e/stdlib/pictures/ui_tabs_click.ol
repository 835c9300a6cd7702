# A click on the second of two segments: the tabs return 1 and the label
# turns white at once, while the pill stays at the incoming index 0 in this
# frame.
# mouse: --mouse 230 28 --click
# snapshot: 320x60 e6f87fc9bc4e2f06
#> 1
include "std:ui"

fn main() -> Int:
    gui_init_window(320, 60, "tabs")
    gui_clear(ui_theme_bg())
    print(ui_segmented_tabs(10, 10, 300, 36, 0, "List", "Grid", ""))
    return 0
