# Every icon in the four styles at 16, 24 and 48 pixels on the dark theme
# background: one column per icon, one row per size and style.
# snapshot: 1016x456 9b414567e35fb3da
include "std:icons"

fn main() -> Int:
    let names = ["home", "search", "user", "heart", "chat", "bell", "bookmark", "share", "settings", "camera", "plus", "arrow_left", "arrow_right", "menu", "check", "close", "send", "compass"]
    let sizes = [16, 24, 48]
    gui_init_window(18 * 56 + 8, 4 * (24 + 32 + 56) + 8, "icons")
    gui_clear(Color(15, 23, 42, 255))
    let white = Color(226, 232, 240, 255)
    let y = 8
    let s = 0
    while s < 3:
        let size = sizes[s]
        let style = 0
        while style < 4:
            let i = 0
            while i < 18:
                icon_solar_styled(names[i], 8 + i * 56 + (48 - size) / 2, y, size, white, style)
                i = i + 1
            y = y + size + 8
            style = style + 1
        s = s + 1
    return 0
