# Three- and two-segment tabs and badge icons with counts 0, 7 and 100, idle.
# snapshot: 360x170 3fa5fab882105f68
#> 0 1
include "local:ui_scene.ol"

fn main() -> Int:
    return screen("tabs")
