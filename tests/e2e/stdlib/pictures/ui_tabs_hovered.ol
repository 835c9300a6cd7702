# The same with the mouse over the third segment (no hover look).
# mouse: --mouse 200 28
# snapshot: 360x170 3fa5fab882105f68
#> 0 1
include "local:ui_scene.ol"

fn main() -> Int:
    return screen("tabs")
