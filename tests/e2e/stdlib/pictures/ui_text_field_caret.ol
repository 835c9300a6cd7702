# A focused text field: the caret blinks every 500 ms, so the picture is one
# of two; an unfocused field below never shows it. Both return their values.
# snapshot: 240x110 cb736671ee4cce0b a4c9e2e826787a4a
#> cats
#> true
include "std:ui"

fn main() -> Int:
    gui_init_window(240, 110, "field")
    gui_clear(ui_theme_bg())
    print(ui_text_field(10, 10, 220, 40, "Search", "cats", true))
    print(ui_text_field(10, 60, 220, 40, "Search", "", false) == "")
    return 0
