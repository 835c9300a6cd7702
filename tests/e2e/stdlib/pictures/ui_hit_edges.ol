# Four chips meeting at (100, 60), clicked there: a box reacts on its left
# and top edges but not on its right or bottom edge (x + w, y + h), so only
# the lower right chip is clicked.
# mouse: --mouse 100 60 --click
# snapshot: 200x120 c6657903d587049e
#> false false
#> false true
include "std:ui"

fn main() -> Int:
    gui_init_window(200, 120, "edges")
    gui_clear(ui_theme_bg())
    # "Edge" is 4 * 8 + 28 = 60 wide; chips are 32 high.
    print(ui_chip(40, 28, "Edge", false), ui_chip(100, 28, "Edge", false))
    print(ui_chip(40, 60, "Edge", false), ui_chip(100, 60, "Edge", false))
    return 0
