# The same with the mouse over the first card's like button.
# mouse: --mouse 85 144
# snapshot: 360x340 62d23898e8716cc1
#> false
#> false
include "local:ui_scene.ol"

fn main() -> Int:
    return screen("posts")
