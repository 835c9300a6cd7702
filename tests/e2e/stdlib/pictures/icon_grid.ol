# A grid of icons drawn twice, for the icon name cases: by their canonical
# names and styles, or (variant) by the aliases, the styles that fall back to
# the linear drawing, the default-style functions and unknown names. Both
# forms must give the same pixels.
include "std:icons"

fn cell_x(cell: Int) -> Int:
    return 4 + (cell % 16) * 28

fn cell_y(cell: Int) -> Int:
    return 4 + (cell / 16) * 28

fn icon_grid(variant: Bool) -> Int:
    gui_init_window(452, 260, "icons")
    gui_clear(Color(15, 23, 42, 255))
    let col = Color(226, 232, 240, 255)
    let cell = 0
    # Every alias in the linear, bold and duotone styles.
    let canonical = ["search", "user", "bell", "heart", "chat", "chat", "bookmark", "plus", "arrow_left", "arrow_right", "close", "compass"]
    let aliases = ["magnifer", "profile", "notifications", "like", "comment", "message", "save", "add", "back", "forward", "cancel", "explore"]
    let i = 0
    while i < 12:
        let style = 0
        while style < 3:
            let name = canonical[i]
            if variant:
                name = aliases[i]
            icon_solar_styled(name, cell_x(cell), cell_y(cell), 24, col, style)
            cell = cell + 1
            style = style + 1
        i = i + 1
    # Icons without a broken drawing of their own.
    let plain = ["bell", "bookmark", "share", "settings", "camera", "plus", "send", "compass"]
    i = 0
    while i < 8:
        let style = 0
        if variant:
            style = 3
        icon_solar_styled(plain[i], cell_x(cell), cell_y(cell), 24, col, style)
        cell = cell + 1
        i = i + 1
    # The arrows ignore the style.
    let arrow_styles = [1, 2, 3, 7]
    i = 0
    while i < 4:
        let style = 0
        if variant:
            style = arrow_styles[i]
        icon_solar_styled("arrow_left", cell_x(cell), cell_y(cell), 24, col, style)
        icon_solar_styled("arrow_right", cell_x(cell + 1), cell_y(cell + 1), 24, col, style)
        cell = cell + 2
        i = i + 1
    # Unknown styles draw as the linear style.
    let names = ["home", "search", "user", "heart", "chat", "bell", "bookmark", "share", "settings", "camera", "plus", "arrow_left", "arrow_right", "menu", "check", "close", "send", "compass"]
    i = 0
    while i < 18:
        let first = 0
        let second = 0
        if variant:
            first = 5
            second = -1
        icon_solar_styled(names[i], cell_x(cell), cell_y(cell), 24, col, first)
        icon_solar_styled(names[i], cell_x(cell + 1), cell_y(cell + 1), 24, col, second)
        cell = cell + 2
        i = i + 1
    # icon_solar draws the duotone style.
    i = 0
    while i < 18:
        if variant:
            icon_solar(names[i], cell_x(cell), cell_y(cell), 24, col)
        else:
            icon_solar_styled(names[i], cell_x(cell), cell_y(cell), 24, col, SOLAR_BOLD_DUOTONE)
        cell = cell + 1
        i = i + 1
    # So does each icon's own default-style function.
    if variant:
        icon_solar_home(cell_x(cell + 0), cell_y(cell + 0), 24, col)
        icon_solar_search(cell_x(cell + 1), cell_y(cell + 1), 24, col)
        icon_solar_user(cell_x(cell + 2), cell_y(cell + 2), 24, col)
        icon_solar_heart(cell_x(cell + 3), cell_y(cell + 3), 24, col)
        icon_solar_chat(cell_x(cell + 4), cell_y(cell + 4), 24, col)
        icon_solar_bell(cell_x(cell + 5), cell_y(cell + 5), 24, col)
        icon_solar_bookmark(cell_x(cell + 6), cell_y(cell + 6), 24, col)
        icon_solar_share(cell_x(cell + 7), cell_y(cell + 7), 24, col)
        icon_solar_settings(cell_x(cell + 8), cell_y(cell + 8), 24, col)
        icon_solar_camera(cell_x(cell + 9), cell_y(cell + 9), 24, col)
        icon_solar_plus(cell_x(cell + 10), cell_y(cell + 10), 24, col)
        icon_solar_arrow_left(cell_x(cell + 11), cell_y(cell + 11), 24, col)
        icon_solar_arrow_right(cell_x(cell + 12), cell_y(cell + 12), 24, col)
        icon_solar_menu(cell_x(cell + 13), cell_y(cell + 13), 24, col)
        icon_solar_check(cell_x(cell + 14), cell_y(cell + 14), 24, col)
        icon_solar_close(cell_x(cell + 15), cell_y(cell + 15), 24, col)
        icon_solar_send(cell_x(cell + 16), cell_y(cell + 16), 24, col)
        icon_solar_compass(cell_x(cell + 17), cell_y(cell + 17), 24, col)
    else:
        icon_solar_home_styled(cell_x(cell + 0), cell_y(cell + 0), 24, col, 2)
        icon_solar_search_styled(cell_x(cell + 1), cell_y(cell + 1), 24, col, 2)
        icon_solar_user_styled(cell_x(cell + 2), cell_y(cell + 2), 24, col, 2)
        icon_solar_heart_styled(cell_x(cell + 3), cell_y(cell + 3), 24, col, 2)
        icon_solar_chat_styled(cell_x(cell + 4), cell_y(cell + 4), 24, col, 2)
        icon_solar_bell_styled(cell_x(cell + 5), cell_y(cell + 5), 24, col, 2)
        icon_solar_bookmark_styled(cell_x(cell + 6), cell_y(cell + 6), 24, col, 2)
        icon_solar_share_styled(cell_x(cell + 7), cell_y(cell + 7), 24, col, 2)
        icon_solar_settings_styled(cell_x(cell + 8), cell_y(cell + 8), 24, col, 2)
        icon_solar_camera_styled(cell_x(cell + 9), cell_y(cell + 9), 24, col, 2)
        icon_solar_plus_styled(cell_x(cell + 10), cell_y(cell + 10), 24, col, 2)
        icon_solar_arrow_left_styled(cell_x(cell + 11), cell_y(cell + 11), 24, col, 2)
        icon_solar_arrow_right_styled(cell_x(cell + 12), cell_y(cell + 12), 24, col, 2)
        icon_solar_menu_styled(cell_x(cell + 13), cell_y(cell + 13), 24, col, 2)
        icon_solar_check_styled(cell_x(cell + 14), cell_y(cell + 14), 24, col, 2)
        icon_solar_close_styled(cell_x(cell + 15), cell_y(cell + 15), 24, col, 2)
        icon_solar_send_styled(cell_x(cell + 16), cell_y(cell + 16), 24, col, 2)
        icon_solar_compass_styled(cell_x(cell + 17), cell_y(cell + 17), 24, col, 2)
    cell = cell + 18
    # Unknown names, and listed names in other letter case, draw only a dot
    # of radius size / 3.
    let unknown = ["Home", "HOME", "", "unknown", "home ", "Arrow_Left"]
    i = 0
    while i < 6:
        if variant:
            icon_solar_styled(unknown[i], cell_x(cell), cell_y(cell), 24, col, i % 4)
            icon_solar(unknown[i], cell_x(cell + 1), cell_y(cell + 1), 24, col)
        else:
            gui_draw_circle_aa(cell_x(cell) + 12, cell_y(cell) + 12, 8, col)
            gui_draw_circle_aa(cell_x(cell + 1) + 12, cell_y(cell + 1) + 12, 8, col)
        cell = cell + 2
        i = i + 1
    return cell
