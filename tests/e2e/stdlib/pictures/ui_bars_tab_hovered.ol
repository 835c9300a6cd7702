# The same with the mouse over the third tab.
# mouse: --mouse 225 200
# snapshot: 360x240 60f6d3e0339b948f
#> false
#> 1
include "local:ui_scene.ol"

fn main() -> Int:
    return screen("bars")
