# Two floating buttons clicked at one point: 28 pixels right of the first's
# centre (on its circle: clicked) and 20 left and 20 above the second's
# centre (inside its shadow's square, 28.3 away: not clicked).
# mouse: --mouse 88 60 --click
# snapshot: 180x120 456d406bcbe3bce0
#> true false
include "std:ui"

fn main() -> Int:
    gui_init_window(180, 120, "fab")
    gui_clear(ui_theme_bg())
    print(ui_fab(60, 60, "plus", ui_theme_flutter_primary()), ui_fab(108, 80, "send", ui_theme_flutter_emerald()))
    return 0
