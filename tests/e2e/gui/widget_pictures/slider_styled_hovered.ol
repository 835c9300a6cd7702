# The styled slider at 60, hovered: the mouse over it, no button, no click.
# mouse: --mouse 40 25
# snapshot: 140x60 268d36b74c663bbe
#> 60
include "local:scene.ol"

fn main() -> Int:
    return scene("slider_styled")
