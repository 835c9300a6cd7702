# The toggle switch, off, pressed: button 0 down over it (sliders jump to 20).
# mouse: --mouse 40 25 --buttons 1
# snapshot: 140x60 72e3edb874aca1ce
#> false
include "local:scene.ol"

fn main() -> Int:
    return scene("toggle_switch")
