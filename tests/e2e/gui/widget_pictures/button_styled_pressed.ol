# The styled button with a rounded border, pressed: button 0 down over it (sliders jump to 20).
# mouse: --mouse 40 25 --buttons 1
# snapshot: 140x60 bc06fb401c4a4e71
#> false
include "local:scene.ol"

fn main() -> Int:
    return scene("button_styled")
