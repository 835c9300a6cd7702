# Every icon in every style at sizes 8, 0 and -5 finishes: at 8 the stroke
# units are raised to 1; at 0 and below the shapes are degenerate.
# snapshot: 232x148 2b6ffea34d1fbdee
#> finished
include "std:icons"

fn main() -> Int:
    let names = ["home", "search", "user", "heart", "chat", "bell", "bookmark", "share", "settings", "camera", "plus", "arrow_left", "arrow_right", "menu", "check", "close", "send", "compass", "nothing"]
    let sizes = [8, 0, -5]
    gui_init_window(19 * 12 + 4, 3 * 4 * 12 + 4, "small icons")
    gui_clear(Color(15, 23, 42, 255))
    let white = Color(226, 232, 240, 255)
    let row = 0
    let s = 0
    while s < 3:
        let style = 0
        while style < 4:
            let i = 0
            while i < 19:
                icon_solar_styled(names[i], 4 + i * 12, 4 + row * 12, sizes[s], white, style)
                i = i + 1
            row = row + 1
            style = style + 1
        s = s + 1
    print("finished")
    return 0
