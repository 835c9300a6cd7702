# The same with the mouse over the snack bar's action.
# mouse: --mouse 300 164
# snapshot: 360x200 32d3a979d01781e3
#> false
#> false
#> false
include "local:ui_scene.ol"

fn main() -> Int:
    return screen("appbar_plain")
