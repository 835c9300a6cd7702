# The same with the mouse over the unselected Photos chip.
# mouse: --mouse 90 170
# snapshot: 360x290 d71710357da081b8
#> false false
#> false false false
#> false false
include "local:ui_scene.ol"

fn main() -> Int:
    return screen("lists")
