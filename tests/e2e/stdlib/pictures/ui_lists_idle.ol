# List tiles with and without an icon, chips and radios, idle.
# snapshot: 360x290 c872858cfe42be5e
#> false false
#> false false false
#> false false
include "local:ui_scene.ol"

fn main() -> Int:
    return screen("lists")
