# Orlith Standard Game & Input Library

# Key codes (Windows virtual-key codes).
let KEY_BACKSPACE: Int = 8
let KEY_TAB: Int = 9
let KEY_ENTER: Int = 13
let KEY_SHIFT: Int = 16
let KEY_CTRL: Int = 17
let KEY_ALT: Int = 18
let KEY_PAUSE: Int = 19
let KEY_CAPS_LOCK: Int = 20
let KEY_ESCAPE: Int = 27
let KEY_SPACE: Int = 32
let KEY_PAGE_UP: Int = 33
let KEY_PAGE_DOWN: Int = 34
let KEY_END: Int = 35
let KEY_HOME: Int = 36
let KEY_LEFT: Int = 37
let KEY_UP: Int = 38
let KEY_RIGHT: Int = 39
let KEY_DOWN: Int = 40
let KEY_DELETE: Int = 46

let KEY_0: Int = 48
let KEY_1: Int = 49
let KEY_2: Int = 50
let KEY_3: Int = 51
let KEY_4: Int = 52
let KEY_5: Int = 53
let KEY_6: Int = 54
let KEY_7: Int = 55
let KEY_8: Int = 56
let KEY_9: Int = 57

let KEY_A: Int = 65
let KEY_B: Int = 66
let KEY_C: Int = 67
let KEY_D: Int = 68
let KEY_E: Int = 69
let KEY_F: Int = 70
let KEY_G: Int = 71
let KEY_H: Int = 72
let KEY_I: Int = 73
let KEY_J: Int = 74
let KEY_K: Int = 75
let KEY_L: Int = 76
let KEY_M: Int = 77
let KEY_N: Int = 78
let KEY_O: Int = 79
let KEY_P: Int = 80
let KEY_Q: Int = 81
let KEY_R: Int = 82
let KEY_S: Int = 83
let KEY_T: Int = 84
let KEY_U: Int = 85
let KEY_V: Int = 86
let KEY_W: Int = 87
let KEY_X: Int = 88
let KEY_Y: Int = 89
let KEY_Z: Int = 90

# Mouse buttons.
let MOUSE_LEFT: Int = 0
let MOUSE_RIGHT: Int = 1
let MOUSE_MIDDLE: Int = 2
let MOUSE_BUTTON_LEFT: Int = 0
let MOUSE_BUTTON_RIGHT: Int = 1
let MOUSE_BUTTON_MIDDLE: Int = 2
