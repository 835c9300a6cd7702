# The modern button, hovered: the mouse over it, no button, no click.
# mouse: --mouse 40 25
# snapshot: 140x60 6cd0f4cd9af1f8af
#> false
include "local:scene.ol"

fn main() -> Int:
    return scene("button_modern")
