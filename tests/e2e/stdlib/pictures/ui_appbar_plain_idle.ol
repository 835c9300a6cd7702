# The app bar without a back button, a floating button and a snack bar, idle.
# snapshot: 360x200 14d78622637491cb
#> false
#> false
#> false
include "local:ui_scene.ol"

fn main() -> Int:
    return screen("appbar_plain")
