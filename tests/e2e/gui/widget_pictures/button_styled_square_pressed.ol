# The styled button with square corners and a three-ring border, pressed: button 0 down over it (sliders jump to 20).
# mouse: --mouse 40 25 --buttons 1
# snapshot: 140x60 2b46a7cffea03b70
#> false
include "local:scene.ol"

fn main() -> Int:
    return scene("button_styled_square")
