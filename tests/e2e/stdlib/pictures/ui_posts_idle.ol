# Two post cards, an ASCII author and one starting with a two-byte letter, idle.
# snapshot: 360x340 7f7236f6aad1c40d
#> false
#> false
include "local:ui_scene.ol"

fn main() -> Int:
    return screen("posts")
