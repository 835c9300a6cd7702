# The circular spinner: eight beads fading round the circle, the pattern
# moving one place every 80 ms, so the picture is one of eight.
# snapshot: 80x80 0ac09dc5921faf28 6976ea1f4f0e8de4 4946604137069b9c a00e099366333248 6de2f5be179e15f8 dff61de53c0456fc 3fb64145adb1852c 777946a6e5d7c830
include "std:ui"

fn main() -> Int:
    gui_init_window(80, 80, "spinner")
    gui_clear(ui_theme_bg())
    ui_circular_spinner(40, 40, 25, ui_theme_accent())
    return 0
