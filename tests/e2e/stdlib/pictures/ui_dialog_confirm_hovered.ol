# The same with the mouse over the confirm button.
# mouse: --mouse 270 255
# snapshot: 360x400 8b2065b6ea3f78f4
#> 0
include "local:ui_scene.ol"

fn main() -> Int:
    return screen("dialog")
