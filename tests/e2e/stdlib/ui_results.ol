# The ui widgets' results with the machine's own mouse and no click: the
# navigation bar gives back active_tab, the text field its value, the dialog
# 0 and every button false.
# command: build {file}
# command: run ui_results.olbc
#> Compiled 'ui_results.ol' -> 'ui_results.olbc'
#> false false
#> 2
#> -1
#> Ada true
#> 0
#> false false
#> false
#> false false false
#> 1 0
#> false false
#> 40 0 100
#> false true 5
#> false true 50
#> false false
#> 7 false
#> 10 398
include "std:ui"

fn main() -> Int:
    gui_init_window(360, 640, "ui")
    gui_clear(ui_theme_bg())
    print(ui_appbar("Feed", true), ui_appbar("Feed", false))
    print(ui_bottom_navbar(2, "Home", "home", "Find", "search", "Alerts", "bell", "Me", "user"))
    print(ui_bottom_navbar(-1, "", "", "", "", "", "", "", ""))
    print(ui_text_field(20, 80, 200, 40, "Name", "Ada", true), ui_text_field(20, 80, 200, 40, "Name", "", false) == "")
    print(ui_alert_dialog("Delete?", "This cannot be undone.", "Cancel", "Delete"))
    print(ui_fab(300, 560, "plus", ui_theme_flutter_primary()), ui_icon_button(10, 10, 24, "menu", color_white()))
    print(ui_post_card(10, 140, 340, "Ada", "ada", "2h", "Hello", 12, 3, true))
    print(ui_list_tile(10, 300, 340, "bell", "Alerts", "", true), ui_chip(10, 370, "All", true), ui_radio(10, 410, "One", false))
    print(ui_segmented_tabs(10, 440, 300, 36, 1, "A", "B", "C"), ui_segmented_tabs(10, 440, 300, 36, 0, "A", "B", ""))
    print(ui_snackbar(500, 300, "Saved", "Undo"), ui_snackbar(500, 300, "Saved", ""))
    print(ui_scroll_helper(40, 100), ui_scroll_helper(-5, 100), ui_scroll_helper(500, 100))
    ui_layout_begin_column(10, 10, 4)
    print(ui_col_button(80, 30, "Go"), ui_col_checkbox("Check", true), ui_col_slider_int(100, 20, 5, 0, 10))
    print(ui_col_button_modern(80, 30, 8, "Go"), ui_col_toggle_switch(true), ui_col_slider_modern(100, 50, 0, 100))
    print(ui_col_button_styled(80, 30, 6, 1, ui_theme_panel(), ui_theme_border(), color_white(), "Ok"), ui_col_switch_animated(40, 20, false, 0.5))
    print(ui_col_slider_styled(100, 7, 0, 10, ui_theme_primary(), ui_theme_border(), color_white()), ui_row_button(40, 20, "R"))
    ui_col_progress_bar(100, 10, 40, ui_theme_success())
    ui_col_card(100, 40, 8, 2)
    ui_col_badge(40, "NEW", ui_theme_accent(), color_white())
    ui_col_box(50, 20, 4, 1, ui_theme_panel(), ui_theme_border())
    print(ui_layout_get_x(), ui_layout_get_y())
    ui_layout_end()
    return 0
