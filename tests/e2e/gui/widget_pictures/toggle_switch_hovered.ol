# The toggle switch, off, hovered: the mouse over it, no button, no click.
# mouse: --mouse 40 25
# snapshot: 140x60 72e3edb874aca1ce
#> false
include "local:scene.ol"

fn main() -> Int:
    return scene("toggle_switch")
