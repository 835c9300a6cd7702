# The modern button, pressed: button 0 down over it (sliders jump to 20).
# mouse: --mouse 40 25 --buttons 1
# snapshot: 140x60 b94df2d6368f0d59
#> false
include "local:scene.ol"

fn main() -> Int:
    return scene("button_modern")
