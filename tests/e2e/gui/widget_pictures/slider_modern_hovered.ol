# The modern slider at 60, hovered: the mouse over it, no button, no click.
# mouse: --mouse 40 25
# snapshot: 140x60 3e92e8cb310e98ad
#> 60
include "local:scene.ol"

fn main() -> Int:
    return scene("slider_modern")
