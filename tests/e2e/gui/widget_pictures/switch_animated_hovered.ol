# The animated switch halfway, hovered: the mouse over it, no button, no click.
# mouse: --mouse 40 25
# snapshot: 140x60 e035a0313eeff631
#> false
include "local:scene.ol"

fn main() -> Int:
    return scene("switch_animated")
