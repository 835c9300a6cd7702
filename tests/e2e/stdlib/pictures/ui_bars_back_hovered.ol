# The same with the mouse over the back button.
# mouse: --mouse 28 29
# snapshot: 360x240 cefbc64687f976f8
#> false
#> 1
include "local:ui_scene.ol"

fn main() -> Int:
    return screen("bars")
