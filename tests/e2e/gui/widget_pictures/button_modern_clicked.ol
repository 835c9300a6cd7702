# The modern button, clicked: a click over it (switches flip).
# mouse: --mouse 40 25 --click
# snapshot: 140x60 6cd0f4cd9af1f8af
#> true
include "local:scene.ol"

fn main() -> Int:
    return scene("button_modern")
