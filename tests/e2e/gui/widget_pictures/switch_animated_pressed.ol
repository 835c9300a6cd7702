# The animated switch halfway, pressed: button 0 down over it (sliders jump to 20).
# mouse: --mouse 40 25 --buttons 1
# snapshot: 140x60 e035a0313eeff631
#> false
include "local:scene.ol"

fn main() -> Int:
    return scene("switch_animated")
