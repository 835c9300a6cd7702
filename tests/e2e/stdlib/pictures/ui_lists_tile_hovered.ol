# The same with the mouse over the first tile.
# mouse: --mouse 100 30
# snapshot: 360x290 59ea60f1b07a3e95
#> false false
#> false false false
#> false false
include "local:ui_scene.ol"

fn main() -> Int:
    return screen("lists")
