# The modern slider at 60, clicked: a click over it (switches flip).
# mouse: --mouse 40 25 --click
# snapshot: 140x60 3e92e8cb310e98ad
#> 60
include "local:scene.ol"

fn main() -> Int:
    return scene("slider_modern")
