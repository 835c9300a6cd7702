# The ui widgets on small screens of the dark theme, for the picture cases:
# each case presets the mouse, draws one screen and prints what the widgets
# returned.
include "std:ui"

fn screen(kind: String) -> Int:
    let white = color_white()
    if kind == "bars":
        gui_init_window(360, 240, kind)
        gui_clear(ui_theme_bg())
        print(ui_appbar("Feed", true))
        print(ui_bottom_navbar(1, "Home", "home", "Explore", "compass", "Alerts", "bell", "Profile", "user"))
    elif kind == "appbar_plain":
        gui_init_window(360, 200, kind)
        gui_clear(ui_theme_bg())
        print(ui_appbar("Settings", false))
        print(ui_fab(300, 100, "plus", ui_theme_flutter_primary()))
        print(ui_snackbar(140, 320, "Draft saved", "Undo"))
    elif kind == "posts":
        gui_init_window(360, 340, kind)
        gui_clear(ui_theme_bg())
        print(ui_post_card(10, 10, 340, "Ada", "ada", "2h", "Shipped the new build!", 12, 3, false))
        print(ui_post_card(10, 175, 340, "Émile", "emile", "5m", "Bonjour", 7, 0, true))
    elif kind == "lists":
        gui_init_window(360, 290, kind)
        gui_clear(ui_theme_bg())
        print(ui_list_tile(10, 10, 340, "bell", "Notifications", "3 new", true), ui_list_tile(10, 80, 340, "", "Plain tile", "", false))
        print(ui_chip(10, 160, "All", true), ui_chip(70, 160, "Photos", false), ui_chip(180, 160, "Video", false))
        print(ui_radio(10, 210, "Public", true), ui_radio(10, 240, "Private", false))
        ui_divider(10, 280, 340)
    elif kind == "tabs":
        gui_init_window(360, 170, kind)
        gui_clear(ui_theme_bg())
        print(ui_segmented_tabs(10, 10, 340, 36, 0, "Day", "Week", "Month"), ui_segmented_tabs(10, 60, 200, 32, 1, "On", "Off", ""))
        ui_badge_icon("bell", 20, 120, 24, white, 0)
        ui_badge_icon("chat", 90, 120, 24, white, 7)
        ui_badge_icon("heart", 160, 120, 24, white, 100)
    elif kind == "dialog":
        gui_init_window(360, 400, kind)
        gui_clear(ui_theme_bg())
        ui_appbar("Inbox", false)
        print(ui_alert_dialog("Delete post?", "This cannot be undone.", "Cancel", "Delete"))
    return 0
