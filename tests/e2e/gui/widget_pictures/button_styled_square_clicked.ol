# The styled button with square corners and a three-ring border, clicked: a click over it (switches flip).
# mouse: --mouse 40 25 --click
# snapshot: 140x60 79022e7607eb46e7
#> true
include "local:scene.ol"

fn main() -> Int:
    return scene("button_styled_square")
