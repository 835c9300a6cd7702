# The styled button with a rounded border, clicked: a click over it (switches flip).
# mouse: --mouse 40 25 --click
# snapshot: 140x60 48f9e96ac3071159
#> true
include "local:scene.ol"

fn main() -> Int:
    return scene("button_styled")
