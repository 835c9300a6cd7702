# The styled slider at 60, pressed: button 0 down over it (sliders jump to 20).
# mouse: --mouse 40 25 --buttons 1
# snapshot: 140x60 53780eac4aa88bfe
#> 20
include "local:scene.ol"

fn main() -> Int:
    return scene("slider_styled")
