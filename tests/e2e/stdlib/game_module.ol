# The game module's key and mouse-button codes.
# command: build {file}
# command: run game_module.olbc
#> Compiled 'game_module.ol' -> 'game_module.olbc'
#> 8 9 13 16 17 18 19 20 27 32
#> 33 34 35 36 37 38 39 40 46
#> 48 49 53 57 65 66 77 89 90
#> 0 1 2 0 1 2
include "std:game"

fn main() -> Int:
    print(KEY_BACKSPACE, KEY_TAB, KEY_ENTER, KEY_SHIFT, KEY_CTRL, KEY_ALT, KEY_PAUSE, KEY_CAPS_LOCK, KEY_ESCAPE, KEY_SPACE)
    print(KEY_PAGE_UP, KEY_PAGE_DOWN, KEY_END, KEY_HOME, KEY_LEFT, KEY_UP, KEY_RIGHT, KEY_DOWN, KEY_DELETE)
    print(KEY_0, KEY_1, KEY_5, KEY_9, KEY_A, KEY_B, KEY_M, KEY_Y, KEY_Z)
    print(MOUSE_LEFT, MOUSE_RIGHT, MOUSE_MIDDLE, MOUSE_BUTTON_LEFT, MOUSE_BUTTON_RIGHT, MOUSE_BUTTON_MIDDLE)
    return 0
