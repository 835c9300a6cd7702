# The styled slider at 60, clicked: a click over it (switches flip).
# mouse: --mouse 40 25 --click
# snapshot: 140x60 268d36b74c663bbe
#> 60
include "local:scene.ol"

fn main() -> Int:
    return scene("slider_styled")
