# The toggle switch, off, clicked: a click over it (switches flip).
# mouse: --mouse 40 25 --click
# snapshot: 140x60 2098b0e9b3c0b5de
#> true
include "local:scene.ol"

fn main() -> Int:
    return scene("toggle_switch")
