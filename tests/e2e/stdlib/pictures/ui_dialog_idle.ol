# The alert dialog over a dimmed screen, idle.
# snapshot: 360x400 173183dbbc17fc38
#> 0
include "local:ui_scene.ol"

fn main() -> Int:
    return screen("dialog")
