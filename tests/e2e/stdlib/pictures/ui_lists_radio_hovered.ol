# The same with the mouse over the unselected radio.
# mouse: --mouse 15 250
# snapshot: 360x290 0503966a8a6a9a83
#> false false
#> false false false
#> false false
include "local:ui_scene.ol"

fn main() -> Int:
    return screen("lists")
