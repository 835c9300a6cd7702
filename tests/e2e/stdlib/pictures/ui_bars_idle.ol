# The app bar with a back button over the navigation bar (second tab active), idle.
# snapshot: 360x240 f99c209e4a3caaaa
#> false
#> 1
include "local:ui_scene.ol"

fn main() -> Int:
    return screen("bars")
