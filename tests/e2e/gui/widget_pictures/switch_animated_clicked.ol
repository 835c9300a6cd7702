# The animated switch halfway, clicked: a click over it (switches flip).
# mouse: --mouse 40 25 --click
# snapshot: 140x60 e035a0313eeff631
#> true
include "local:scene.ol"

fn main() -> Int:
    return scene("switch_animated")
