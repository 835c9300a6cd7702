# The same with the mouse over the floating button.
# mouse: --mouse 300 100
# snapshot: 360x200 ebc9c7d03b579363
#> false
#> false
#> false
include "local:ui_scene.ol"

fn main() -> Int:
    return screen("appbar_plain")
