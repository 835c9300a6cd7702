# The styled button with square corners and a three-ring border, hovered: the mouse over it, no button, no click.
# mouse: --mouse 40 25
# snapshot: 140x60 79022e7607eb46e7
#> false
include "local:scene.ol"

fn main() -> Int:
    return scene("button_styled_square")
