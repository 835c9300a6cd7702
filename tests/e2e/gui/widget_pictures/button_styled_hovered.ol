# The styled button with a rounded border, hovered: the mouse over it, no button, no click.
# mouse: --mouse 40 25
# snapshot: 140x60 48f9e96ac3071159
#> false
include "local:scene.ol"

fn main() -> Int:
    return scene("button_styled")
