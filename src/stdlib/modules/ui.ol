# Orlith Standard Reactive UI & Layout Component Library
include "std:gui"
include "std:string"
include "std:icons"

# Theme colours.

fn ui_theme_bg() -> Color:
    return Color(15, 23, 42, 255)

fn ui_theme_panel() -> Color:
    return Color(30, 41, 59, 255)

fn ui_theme_border() -> Color:
    return Color(51, 65, 85, 255)

fn ui_theme_primary() -> Color:
    return Color(59, 130, 246, 255)

fn ui_theme_accent() -> Color:
    return Color(6, 182, 212, 255)

fn ui_theme_success() -> Color:
    return Color(34, 197, 94, 255)

fn ui_theme_flutter_primary() -> Color:
    return Color(99, 102, 241, 255)

fn ui_theme_flutter_surface() -> Color:
    return Color(30, 41, 59, 255)

fn ui_theme_flutter_card() -> Color:
    return Color(15, 23, 42, 255)

fn ui_theme_flutter_accent() -> Color:
    return Color(6, 182, 212, 255)

fn ui_theme_flutter_emerald() -> Color:
    return Color(16, 185, 129, 255)

# Drawing wrappers.

fn draw_rrect(x: Int, y: Int, w: Int, h: Int, radius: Int, col: Color):
    gui_draw_rounded_rect(x, y, w, h, radius, col)

fn draw_rrect_outline(x: Int, y: Int, w: Int, h: Int, radius: Int, stroke: Int, col: Color):
    gui_draw_rounded_rect_outline(x, y, w, h, radius, stroke, col)

fn draw_circle_smooth(cx: Int, cy: Int, radius: Int, col: Color):
    gui_draw_circle_aa(cx, cy, radius, col)

fn draw_gradient(x: Int, y: Int, w: Int, h: Int, col1: Color, col2: Color, vertical: Bool):
    gui_draw_gradient_rect(x, y, w, h, col1, col2, vertical)

# Auto-layout helpers: each places one widget at the layout's position and
# moves the layout on by the widget's size.

fn ui_col_button(w: Int, h: Int, label: String) -> Bool:
    let bx = ui_layout_get_x()
    let by = ui_layout_get_y()
    let clicked = ui_button(bx, by, w, h, label)
    ui_layout_advance(w, h)
    return clicked

fn ui_col_checkbox(label: String, checked: Bool) -> Bool:
    let bx = ui_layout_get_x()
    let by = ui_layout_get_y()
    let result = ui_checkbox(bx, by, label, checked)
    ui_layout_advance(180, 24)
    return result

fn ui_col_slider_int(w: Int, h: Int, val: Int, min_val: Int, max_val: Int) -> Int:
    let bx = ui_layout_get_x()
    let by = ui_layout_get_y()
    let result = ui_slider_int(bx, by, w, h, val, min_val, max_val)
    ui_layout_advance(w, h)
    return result

fn ui_col_progress_bar(w: Int, h: Int, pct: Int, fill: Color):
    let bx = ui_layout_get_x()
    let by = ui_layout_get_y()
    ui_progress_bar(bx, by, w, h, pct, fill)
    ui_layout_advance(w, h)

fn ui_col_button_modern(w: Int, h: Int, radius: Int, label: String) -> Bool:
    let bx = ui_layout_get_x()
    let by = ui_layout_get_y()
    let clicked = ui_button_modern(bx, by, w, h, radius, label)
    ui_layout_advance(w, h)
    return clicked

fn ui_col_toggle_switch(checked: Bool) -> Bool:
    let bx = ui_layout_get_x()
    let by = ui_layout_get_y()
    let result = ui_toggle_switch(bx, by, checked)
    ui_layout_advance(48, 26)
    return result

fn ui_col_slider_modern(w: Int, val: Int, min_val: Int, max_val: Int) -> Int:
    let bx = ui_layout_get_x()
    let by = ui_layout_get_y()
    let result = ui_slider_modern(bx, by, w, val, min_val, max_val)
    ui_layout_advance(w, 20)
    return result

fn ui_col_card(w: Int, h: Int, radius: Int, elevation: Int):
    let bx = ui_layout_get_x()
    let by = ui_layout_get_y()
    ui_card(bx, by, w, h, radius, elevation, ui_theme_panel(), ui_theme_border())
    ui_layout_advance(w, h)

fn ui_col_badge(w: Int, text: String, bg: Color, fg: Color):
    let bx = ui_layout_get_x()
    let by = ui_layout_get_y()
    ui_badge(bx, by, text, bg, fg)
    ui_layout_advance(w, 22)

fn ui_col_box(w: Int, h: Int, radius: Int, border_width: Int, bg: Color, border: Color):
    let bx = ui_layout_get_x()
    let by = ui_layout_get_y()
    gui_draw_box(bx, by, w, h, radius, border_width, bg, border)
    ui_layout_advance(w, h)

fn ui_col_button_styled(w: Int, h: Int, radius: Int, border_width: Int, bg: Color, border: Color, text_color: Color, label: String) -> Bool:
    let bx = ui_layout_get_x()
    let by = ui_layout_get_y()
    let clicked = ui_button_styled(bx, by, w, h, radius, border_width, bg, border, text_color, label)
    ui_layout_advance(w, h)
    return clicked

fn ui_col_switch_animated(w: Int, h: Int, checked: Bool, progress: Float) -> Bool:
    let bx = ui_layout_get_x()
    let by = ui_layout_get_y()
    let result = ui_switch_animated(bx, by, w, h, checked, progress)
    ui_layout_advance(w, h)
    return result

fn ui_col_slider_styled(w: Int, val: Int, min_val: Int, max_val: Int, active_col: Color, inactive_col: Color, thumb_col: Color) -> Int:
    let bx = ui_layout_get_x()
    let by = ui_layout_get_y()
    let result = ui_slider_styled(bx, by, w, val, min_val, max_val, active_col, inactive_col, thumb_col)
    ui_layout_advance(w, 20)
    return result

# Icon widgets.

fn ui_icon(name: String, x: Int, y: Int, size: Int, col: Color):
    icon_solar(name, x, y, size, col)

fn ui_icon_styled(name: String, x: Int, y: Int, size: Int, col: Color, style: Int):
    icon_solar_styled(name, x, y, size, col, style)

fn ui_icon_button(x: Int, y: Int, size: Int, icon_name: String, col: Color) -> Bool:
    return ui_icon_button_styled(x, y, size, icon_name, col, SOLAR_DEFAULT_STYLE)

# An icon with a quarter of its size as padding, lit when hovered.
fn ui_icon_button_styled(x: Int, y: Int, size: Int, icon_name: String, col: Color, style: Int) -> Bool:
    let pad = size / 4
    let bx = x - pad
    let by = y - pad
    let bw = size + 2 * pad
    let mx = gui_get_mouse_x()
    let my = gui_get_mouse_y()
    let hover = mx >= bx and mx < bx + bw and my >= by and my < by + bw
    let clicked = hover and gui_is_mouse_clicked()
    if hover:
        gui_draw_rounded_rect(bx, by, bw, bw, size / 3, Color(255, 255, 255, 30))
    icon_solar_styled(icon_name, x, y, size, col, style)
    return clicked

# The top bar across the window, with an optional back button.
fn ui_appbar(title: String, show_back: Bool) -> Bool:
    let w = gui_get_window_width()
    gui_draw_shadow(0, 0, w, 58, 8, 2, Color(0, 0, 0, 40))
    gui_draw_box(0, 0, w, 58, 0, 1, ui_theme_flutter_surface(), ui_theme_border())
    let title_x = 20
    let back = false
    if show_back:
        title_x = 56
        back = ui_icon_button_styled(16, 17, 24, "arrow_left", color_white(), SOLAR_LINEAR)
    gui_draw_text(title, title_x, 20, 2, color_white())
    return back

fn ui_nav_item(x: Int, y: Int, w: Int, h: Int, label: String, icon_name: String, is_active: Bool) -> Bool:
    let mx = gui_get_mouse_x()
    let my = gui_get_mouse_y()
    let hover = mx >= x and mx < x + w and my >= y and my < y + h
    let clicked = hover and gui_is_mouse_clicked()
    let icon_col = color_gray()
    let text_col = color_gray()
    let style = SOLAR_LINEAR
    if is_active:
        icon_col = ui_theme_flutter_primary()
        text_col = ui_theme_flutter_primary()
        style = SOLAR_BOLD_DUOTONE
        gui_draw_rounded_rect(x + w / 2 - 24, y + 6, 48, 30, 15, Color(99, 102, 241, 45))
    elif hover:
        icon_col = color_white()
        text_col = color_white()
    icon_solar_styled(icon_name, x + w / 2 - 11, y + 10, 22, icon_col, style)
    gui_draw_text(label, x + w / 2 - len(label) * 3, y + 42, 1, text_col)
    return clicked

# Four tabs along the bottom of the window; returns the tab clicked, else
# active_tab.
fn ui_bottom_navbar(active_tab: Int, tab1: String, icon1: String, tab2: String, icon2: String, tab3: String, icon3: String, tab4: String, icon4: String) -> Int:
    let w = gui_get_window_width()
    let bar_y = gui_get_window_height() - 64
    gui_draw_shadow(0, bar_y, w, 64, 12, 4, Color(0, 0, 0, 40))
    gui_draw_box(0, bar_y, w, 64, 0, 1, ui_theme_flutter_surface(), ui_theme_border())
    let tab_w = w / 4
    let result = active_tab
    let i = 0
    while i < 4:
        let label = tab1
        let icon = icon1
        if i == 1:
            label = tab2
            icon = icon2
        elif i == 2:
            label = tab3
            icon = icon3
        elif i == 3:
            label = tab4
            icon = icon4
        if ui_nav_item(tab_w * i, bar_y, tab_w, 64, label, icon, active_tab == i):
            result = i
        i = i + 1
    return result

# A round floating button of radius 28; only the circle reacts to the mouse.
fn ui_fab(cx: Int, cy: Int, icon_name: String, bg_col: Color) -> Bool:
    let mx = gui_get_mouse_x()
    let my = gui_get_mouse_y()
    let dx = mx - cx
    let dy = my - cy
    let hover = dx * dx + dy * dy <= 28 * 28
    let clicked = hover and gui_is_mouse_clicked()
    let fill = bg_col
    if hover:
        fill = Color(bg_col.r + 20, bg_col.g + 20, bg_col.b + 20, 255)
    gui_draw_shadow(cx - 28, cy - 28, 56, 56, 16, 4, Color(0, 0, 0, 60))
    gui_draw_circle_aa(cx, cy, 28, fill)
    icon_solar_styled(icon_name, cx - 12, cy - 12, 24, color_white(), SOLAR_LINEAR)
    return clicked

fn ui_avatar(cx: Int, cy: Int, radius: Int, bg: Color, initials: String):
    gui_draw_circle_aa(cx, cy, radius, bg)
    gui_draw_text(initials, cx - len(initials) * 4, cy - 6, 1, color_white())

# A post: avatar, author, handle and age, the text, and a row of actions.
# Returns whether the like button was clicked.
fn ui_post_card(x: Int, y: Int, w: Int, author: String, handle: String, time_ago: String, content: String, likes: Int, comments: Int, is_liked: Bool) -> Bool:
    gui_draw_shadow(x, y, w, 155, 8, 2, Color(0, 0, 0, 40))
    gui_draw_box(x, y, w, 155, 14, 1, ui_theme_flutter_surface(), ui_theme_border())
    # The avatar shows the author's first character (a whole character, however
    # many bytes it takes).
    let letter = "U"
    if author != "":
        let k = 1
        let first = str_substring(author, 0, k)
        while first == "" and k < 4:
            k = k + 1
            first = str_substring(author, 0, k)
        letter = first
    ui_avatar(x + 36, y + 36, 18, ui_theme_flutter_primary(), letter)
    gui_draw_text(author, x + 66, y + 22, 1, color_white())
    gui_draw_text("@" + handle + " · " + time_ago, x + 72 + len(author) * 8, y + 22, 1, color_gray())
    gui_draw_text(content, x + 66, y + 54, 1, Color(241, 245, 249, 255))
    gui_draw_line_aa(x + 20, y + 115, x + w - 20, y + 115, 1, Color(51, 65, 85, 120))
    let heart_col = color_gray()
    let heart_style = SOLAR_LINEAR
    if is_liked:
        heart_col = Color(244, 63, 94, 255)
        heart_style = SOLAR_BOLD
    let liked = ui_icon_button_styled(x + 66, y + 125, 18, "heart", heart_col, heart_style)
    gui_draw_text(int_to_str(likes), x + 92, y + 126, 1, heart_col)
    ui_icon_button_styled(x + 150, y + 125, 18, "chat", color_gray(), SOLAR_LINEAR)
    gui_draw_text(int_to_str(comments), x + 176, y + 126, 1, color_gray())
    ui_icon_button_styled(x + 234, y + 125, 18, "share", color_gray(), SOLAR_LINEAR)
    ui_icon_button_styled(x + w - 46, y + 125, 18, "bookmark", color_gray(), SOLAR_LINEAR)
    return liked

# Shows a text field with a blinking caret when focused; the value comes back
# unchanged (editing is the caller's work).
fn ui_text_field(x: Int, y: Int, w: Int, h: Int, placeholder: String, value: String, is_focused: Bool) -> String:
    let border = ui_theme_border()
    if is_focused:
        border = ui_theme_flutter_primary()
    gui_draw_box(x, y, w, h, 10, 1, ui_theme_flutter_card(), border)
    if value == "":
        gui_draw_text(placeholder, x + 14, y + h / 2 - 6, 1, color_gray())
    else:
        gui_draw_text(value, x + 14, y + h / 2 - 6, 1, color_white())
    if is_focused and (time_get_ticks_ms() / 500) % 2 == 0:
        let cursor_x = x + 14 + len(value) * 8
        gui_draw_line(cursor_x, y + 10, cursor_x, y + h - 10, ui_theme_flutter_primary())
        gui_draw_line(cursor_x + 1, y + 10, cursor_x + 1, y + h - 10, ui_theme_flutter_primary())
    return value

fn ui_row_button(w: Int, h: Int, label: String) -> Bool:
    let bx = ui_layout_get_x()
    let by = ui_layout_get_y()
    let clicked = ui_button(bx, by, w, h, label)
    ui_layout_advance(w, h)
    return clicked

# The scroll position moved by this frame's wheel, 24 pixels a notch, kept
# within 0 and max_scroll.
fn ui_scroll_helper(current_scroll: Int, max_scroll: Int) -> Int:
    let scroll = current_scroll - gui_get_mouse_wheel() * 24
    if scroll < 0:
        scroll = 0
    if scroll > max_scroll:
        scroll = max_scroll
    return scroll

fn ui_list_tile(x: Int, y: Int, w: Int, leading_icon: String, title: String, subtitle: String, trailing_arrow: Bool) -> Bool:
    let mx = gui_get_mouse_x()
    let my = gui_get_mouse_y()
    let hover = mx >= x and mx < x + w and my >= y and my < y + 64
    let clicked = hover and gui_is_mouse_clicked()
    let surface = ui_theme_flutter_surface()
    let background = surface
    if hover:
        background = Color(surface.r + 15, surface.g + 15, surface.b + 20, 255)
    gui_draw_rounded_rect(x, y, w, 64, 12, background)
    if leading_icon != "":
        gui_draw_circle_aa(x + 28, y + 32, 18, Color(99, 102, 241, 40))
        icon_solar_styled(leading_icon, x + 18, y + 22, 20, ui_theme_flutter_primary(), SOLAR_BOLD_DUOTONE)
        gui_draw_text(title, x + 58, y + 16, 1, color_white())
        if subtitle != "":
            gui_draw_text(subtitle, x + 58, y + 36, 1, color_gray())
    else:
        gui_draw_text(title, x + 20, y + 16, 1, color_white())
        if subtitle != "":
            gui_draw_text(subtitle, x + 20, y + 36, 1, color_gray())
    if trailing_arrow:
        icon_solar_styled("arrow_right", x + w - 30, y + 24, 16, color_gray(), SOLAR_LINEAR)
    return clicked

fn ui_chip(x: Int, y: Int, label: String, is_selected: Bool) -> Bool:
    let w = len(label) * 8 + 28
    let mx = gui_get_mouse_x()
    let my = gui_get_mouse_y()
    let hover = mx >= x and mx < x + w and my >= y and my < y + 32
    let clicked = hover and gui_is_mouse_clicked()
    let surface = ui_theme_flutter_surface()
    let background = surface
    let text_col = color_gray()
    let border = ui_theme_border()
    if is_selected:
        background = ui_theme_flutter_primary()
        text_col = color_white()
        border = ui_theme_flutter_primary()
    elif hover:
        background = Color(surface.r + 15, surface.g + 15, surface.b + 15, 255)
        text_col = color_white()
    gui_draw_box(x, y, w, 32, 16, 1, background, border)
    gui_draw_text(label, x + 14, y + 8, 1, text_col)
    return clicked

# Two or three segments (two when tab3 is empty) with a pill under the active
# one. A click changes the returned index and the label colours at once; the
# pill follows in the next frame.
fn ui_segmented_tabs(x: Int, y: Int, w: Int, h: Int, active_idx: Int, tab1: String, tab2: String, tab3: String) -> Int:
    gui_draw_rounded_rect(x, y, w, h, h / 2, ui_theme_flutter_surface())
    let count = 3
    if tab3 == "":
        count = 2
    let seg_w = w / count
    let selected = active_idx
    let mx = gui_get_mouse_x()
    let my = gui_get_mouse_y()
    let pill_x = x + active_idx * seg_w + 3
    gui_draw_shadow(pill_x, y + 3, seg_w - 6, h - 6, 6, 1, Color(0, 0, 0, 60))
    gui_draw_rounded_rect(pill_x, y + 3, seg_w - 6, h - 6, (h - 6) / 2, ui_theme_flutter_primary())
    let k = 0
    while k < count:
        let label = tab1
        if k == 1:
            label = tab2
        elif k == 2:
            label = tab3
        let left = x + k * seg_w
        let right = x + (k + 1) * seg_w
        if k == 2:
            right = x + w
        if mx >= left and mx < right and my >= y and my < y + h and gui_is_mouse_clicked():
            selected = k
        let text_col = color_gray()
        if selected == k:
            text_col = color_white()
        gui_draw_text(label, x + k * seg_w + (seg_w - len(label) * 8) / 2, y + h / 2 - 6, 1, text_col)
        k = k + 1
    return selected

fn ui_snackbar(y: Int, w: Int, message: String, action_label: String) -> Bool:
    let x = (gui_get_window_width() - w) / 2
    gui_draw_shadow(x, y, w, 48, 16, 4, Color(0, 0, 0, 80))
    gui_draw_rounded_rect(x, y, w, 48, 14, Color(30, 41, 59, 250))
    gui_draw_text(message, x + 20, y + 16, 1, color_white())
    let clicked = false
    if action_label != "":
        let action_w = len(action_label) * 8 + 16
        let ax = x + w - action_w - 12
        let ay = y + 10
        let mx = gui_get_mouse_x()
        let my = gui_get_mouse_y()
        let hover = mx >= ax and mx < ax + action_w and my >= ay and my < ay + 28
        clicked = hover and gui_is_mouse_clicked()
        let text_col = ui_theme_flutter_accent()
        if hover:
            text_col = color_white()
        gui_draw_text(action_label, ax + 8, ay + 6, 1, text_col)
    return clicked

# A centred dialog over a dimmed window: 0 when nothing was clicked, 1 for
# cancel, 2 for confirm.
fn ui_alert_dialog(title: String, message: String, cancel_label: String, confirm_label: String) -> Int:
    let ww = gui_get_window_width()
    let wh = gui_get_window_height()
    gui_draw_rect(0, 0, ww, wh, Color(0, 0, 0, 160))
    let dx = (ww - 340) / 2
    let dy = (wh - 180) / 2
    gui_draw_shadow(dx, dy, 340, 180, 24, 8, Color(0, 0, 0, 100))
    gui_draw_box(dx, dy, 340, 180, 18, 1, ui_theme_flutter_surface(), ui_theme_border())
    gui_draw_text(title, dx + 24, dy + 24, 2, color_white())
    gui_draw_text(message, dx + 24, dy + 62, 1, Color(203, 213, 225, 255))
    let button_y = dy + 180 - 54
    let cancel = ui_button_styled(dx + 340 - 240 - 24, button_y, 120, 38, 10, 1, ui_theme_flutter_card(), ui_theme_border(), color_white(), cancel_label)
    let confirm = ui_button_styled(dx + 340 - 120 - 16, button_y, 120, 38, 10, 0, ui_theme_flutter_primary(), ui_theme_flutter_primary(), color_white(), confirm_label)
    if confirm:
        return 2
    if cancel:
        return 1
    return 0

# Eight beads on a circle, fading round it; the pattern moves one place every
# 80 ms.
fn ui_circular_spinner(cx: Int, cy: Int, radius: Int, col: Color):
    let step = (time_get_ticks_ms() / 80) % 8
    let diagonal = radius * 7 / 10
    let i = 0
    while i < 8:
        let p = (i + step) % 8
        let ox = 0
        let oy = 0
        if p == 0:
            ox = radius
        elif p == 1:
            ox = diagonal
            oy = diagonal
        elif p == 2:
            oy = radius
        elif p == 3:
            ox = -diagonal
            oy = diagonal
        elif p == 4:
            ox = -radius
        elif p == 5:
            ox = -diagonal
            oy = -diagonal
        elif p == 6:
            oy = -radius
        else:
            ox = diagonal
            oy = -diagonal
        let alpha = 40 + i * 26
        if alpha > 255:
            alpha = 255
        gui_draw_circle_aa(cx + ox, cy + oy, radius / 5 + 1, Color(col.r, col.g, col.b, alpha))
        i = i + 1

fn ui_radio(x: Int, y: Int, label: String, is_selected: Bool) -> Bool:
    let mx = gui_get_mouse_x()
    let my = gui_get_mouse_y()
    let hover = mx >= x and mx < x + 20 + len(label) * 8 + 12 and my >= y and my < y + 24
    let clicked = hover and gui_is_mouse_clicked()
    let ring = ui_theme_border()
    let text_col = color_gray()
    if is_selected or hover:
        ring = ui_theme_flutter_primary()
        text_col = color_white()
    gui_draw_circle_aa(x + 10, y + 12, 10, ring)
    gui_draw_circle_aa(x + 10, y + 12, 8, ui_theme_bg())
    if is_selected:
        gui_draw_circle_aa(x + 10, y + 12, 5, ui_theme_flutter_primary())
    gui_draw_text(label, x + 28, y + 4, 1, text_col)
    return clicked

# An icon with a red count badge at its top right ("99+" above 99, none at 0).
fn ui_badge_icon(name: String, x: Int, y: Int, size: Int, col: Color, count: Int):
    icon_solar(name, x, y, size, col)
    if count > 0:
        let text = int_to_str(count)
        if count > 99:
            text = "99+"
        let badge_x = x + size - 4
        let badge_y = y - 4
        gui_draw_rounded_rect(badge_x, badge_y, len(text) * 6 + 10, 16, 8, Color(239, 68, 68, 255))
        gui_draw_text(text, badge_x + 5, badge_y + 2, 1, color_white())

fn ui_divider(x: Int, y: Int, w: Int):
    gui_draw_line_aa(x, y, x + w, y, 1, Color(51, 65, 85, 120))
