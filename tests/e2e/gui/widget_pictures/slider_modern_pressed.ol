# The modern slider at 60, pressed: button 0 down over it (sliders jump to 20).
# mouse: --mouse 40 25 --buttons 1
# snapshot: 140x60 0880a475d32176cd
#> 20
include "local:scene.ol"

fn main() -> Int:
    return scene("slider_modern")
