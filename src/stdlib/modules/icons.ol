# Orlith Standard Default Vector Icons Library: Solar Icons Edition
# Eighteen icons drawn from filled circles, capsules and rounded rectangles,
# scaled to any pixel size, in four styles: linear, bold, bold duotone and
# broken. Holes are painted in the dark theme background colour.
# Include via: include "std:icons"
include "std:gui"

# Styles: outlines, filled shapes, translucent fill with solid details, and
# outlines with gaps. Any other value draws as the linear style.
let SOLAR_LINEAR: Int = 0
let SOLAR_OUTLINE: Int = 0
let SOLAR_BOLD: Int = 1
let SOLAR_BOLD_DUOTONE: Int = 2
let SOLAR_BROKEN: Int = 3
let SOLAR_DEFAULT_STYLE: Int = 2

let Icons_home: String = "home"
let Icons_search: String = "search"
let Icons_user: String = "user"
let Icons_heart: String = "heart"
let Icons_chat: String = "chat"
let Icons_bell: String = "bell"
let Icons_bookmark: String = "bookmark"
let Icons_share: String = "share"
let Icons_settings: String = "settings"
let Icons_camera: String = "camera"
let Icons_plus: String = "plus"
let Icons_arrow_left: String = "arrow_left"
let Icons_arrow_right: String = "arrow_right"
let Icons_menu: String = "menu"
let Icons_check: String = "check"
let Icons_close: String = "close"
let Icons_send: String = "send"
let Icons_compass: String = "compass"

# The translucent second tone: the same colour at about 30 % of its alpha,
# never below 25.
fn icon_duo_color(col: Color) -> Color:
    let alpha = col.a * 75 / 255
    if alpha < 25:
        alpha = 25
    return Color(col.r, col.g, col.b, alpha)

fn icon_solar_home_styled(x: Int, y: Int, size: Int, col: Color, style: Int):
    let bg = Color(15, 23, 42, 255)
    let stroke = size / 16
    if stroke < 1:
        stroke = 1
    let cx = x + size / 2
    let peak = y + size / 8
    let eave = y + 7 * size / 16
    let base_w = 11 * size / 16
    let base_h = size / 2
    let base_x = cx - base_w / 2
    let base_y = y + 3 * size / 8
    let door_w = size / 4
    let door_h = 5 * size / 16
    let door_x = cx - door_w / 2
    let door_y = y + 7 * size / 8 - door_h
    if style == 1:
        gui_draw_rounded_rect(base_x, base_y, base_w, base_h, size / 8, col)
        gui_draw_capsule_aa(cx, peak, base_x + 2, eave, stroke * 2, col)
        gui_draw_capsule_aa(cx, peak, base_x + base_w - 2, eave, stroke * 2, col)
        gui_draw_rounded_rect(door_x, door_y, door_w, door_h, door_w / 2, bg)
    elif style == 2:
        gui_draw_rounded_rect(base_x, base_y, base_w, base_h, size / 8, icon_duo_color(col))
        gui_draw_capsule_aa(cx, peak, base_x, eave, stroke, col)
        gui_draw_capsule_aa(cx, peak, base_x + base_w, eave, stroke, col)
        gui_draw_rounded_rect(door_x, door_y, door_w, door_h, door_w / 2, col)
    elif style == 3:
        gui_draw_circle_aa(base_x + size / 8, eave - size / 10, stroke + 1, col)
        gui_draw_capsule_aa(cx, peak, base_x + base_w, eave, stroke, col)
        gui_draw_capsule_aa(cx, peak, cx - size / 6, peak + size / 8, stroke, col)
        gui_draw_rounded_rect_outline(base_x, base_y, base_w, base_h, size / 8, stroke, col)
        gui_draw_capsule_aa(cx, door_y, cx, door_y + door_h, stroke, col)
    else:
        gui_draw_capsule_aa(cx, peak, base_x, eave, stroke, col)
        gui_draw_capsule_aa(cx, peak, base_x + base_w, eave, stroke, col)
        gui_draw_rounded_rect_outline(base_x, base_y, base_w, base_h, size / 8, stroke, col)
        gui_draw_rounded_rect_outline(door_x, door_y, door_w, door_h, door_w / 2, stroke, col)

fn icon_solar_search_styled(x: Int, y: Int, size: Int, col: Color, style: Int):
    let bg = Color(15, 23, 42, 255)
    let stroke = size / 16
    if stroke < 1:
        stroke = 1
    let cx = x + 7 * size / 16
    let cy = y + 7 * size / 16
    let r = 5 * size / 16
    let hx = cx + r * 7 / 10
    let hy = cy + r * 7 / 10
    let ex = x + 7 * size / 8
    let ey = y + 7 * size / 8
    if style == 1:
        gui_draw_circle_aa(cx, cy, r + stroke, col)
        gui_draw_circle_aa(cx, cy, r - stroke, bg)
        gui_draw_capsule_aa(hx, hy, ex, ey, stroke + 2, col)
    elif style == 2:
        let duo = icon_duo_color(col)
        gui_draw_circle_aa(cx, cy, r, duo)
        gui_draw_circle_aa(cx, cy, r, col)
        gui_draw_circle_aa(cx, cy, r - stroke, bg)
        gui_draw_circle_aa(cx, cy, r - stroke, duo)
        gui_draw_capsule_aa(hx, hy, ex, ey, stroke + 1, col)
    elif style == 3:
        gui_draw_capsule_aa(hx, hy, ex, ey, stroke + 1, col)
        gui_draw_circle_aa(cx, cy, r, col)
        gui_draw_circle_aa(cx, cy, r - stroke, bg)
        gui_draw_circle_aa(cx + r * 7 / 10, cy - r * 7 / 10, stroke + 1, bg)
        gui_draw_circle_aa(cx + r * 7 / 10, cy - r * 7 / 10, stroke, col)
    else:
        gui_draw_circle_aa(cx, cy, r, col)
        gui_draw_circle_aa(cx, cy, r - stroke, bg)
        gui_draw_capsule_aa(hx, hy, ex, ey, stroke + 1, col)

fn icon_solar_user_styled(x: Int, y: Int, size: Int, col: Color, style: Int):
    let bg = Color(15, 23, 42, 255)
    let stroke = size / 16
    if stroke < 1:
        stroke = 1
    let hx = x + size / 2
    let hy = y + 5 * size / 16
    let hr = 3 * size / 16
    let bx = x + 3 * size / 16
    let by = y + 5 * size / 8
    let bw = 5 * size / 8
    let bh = 5 * size / 16
    let br = bh / 2
    if style == 1:
        gui_draw_circle_aa(hx, hy, hr, col)
        gui_draw_rounded_rect(bx, by, bw, bh, br, col)
    elif style == 2:
        gui_draw_rounded_rect(bx, by, bw, bh, br, icon_duo_color(col))
        gui_draw_circle_aa(hx, hy, hr, col)
    else:
        gui_draw_circle_aa(hx, hy, hr, col)
        gui_draw_circle_aa(hx, hy, hr - stroke, bg)
        gui_draw_rounded_rect_outline(bx, by, bw, bh, br, stroke, col)
        if style == 3:
            # Gaps in the head's ring and in the body's top edge.
            gui_draw_circle_aa(hx - hr * 7 / 10, hy - hr * 7 / 10, stroke, bg)
            gui_draw_rounded_rect(bx + 5 * bw / 8, by, stroke * 2, stroke, 0, bg)

fn icon_solar_heart_styled(x: Int, y: Int, size: Int, col: Color, style: Int):
    let bg = Color(15, 23, 42, 255)
    let stroke = size / 16
    if stroke < 1:
        stroke = 1
    let lx = x + 5 * size / 16
    let rx = x + 11 * size / 16
    let ly = y + 6 * size / 16
    let px = x + size / 2
    let py = y + 11 * size / 16
    let lobe = 7 * size / 32
    # The heart is drawn whole; outlines draw it again one stroke smaller as
    # the hole, filled with the second tone as it shows on the background in
    # the duotone style (the parts overlap, so a translucent fill would not
    # be even).
    let duo = icon_duo_color(col)
    let inner = bg
    if style == 2:
        inner = Color(15 + (col.r - 15) * duo.a / 255, 23 + (col.g - 23) * duo.a / 255, 42 + (col.b - 42) * duo.a / 255, 255)
    let layers = 2
    if style == 1:
        layers = 1
    let layer = 0
    while layer < layers:
        let r = lobe - layer * stroke
        let fill = col
        if layer == 1:
            fill = inner
        gui_draw_circle_aa(lx, ly, r, fill)
        gui_draw_circle_aa(rx, ly, r, fill)
        gui_draw_rounded_rect(lx, ly, rx - lx, r, 0, fill)
        gui_draw_capsule_aa(lx, ly, px, py, r, fill)
        gui_draw_capsule_aa(rx, ly, px, py, r, fill)
        layer = layer + 1
    if style == 3:
        # A gap on the left lobe.
        gui_draw_circle_aa(lx - lobe * 7 / 10, ly - lobe * 7 / 10, stroke, bg)

fn icon_solar_chat_styled(x: Int, y: Int, size: Int, col: Color, style: Int):
    let bg = Color(15, 23, 42, 255)
    let tail = size / 20
    if tail < 1:
        tail = 1
    let dot = size / 18
    if dot < 1:
        dot = 1
    let bx = x + size / 8
    let by = y + 3 * size / 16
    let bw = 3 * size / 4
    let bh = 9 * size / 16
    let radius = 3 * size / 16
    let dy = by + bh / 2
    let cx = x + size / 2
    let gap = 3 * size / 16
    if style == 1:
        gui_draw_rounded_rect(bx, by, bw, bh, radius, col)
        gui_draw_capsule_aa(x + 5 * size / 16, by + bh - 1, x + 3 * size / 16, y + 7 * size / 8, tail + 1, col)
        gui_draw_circle_aa(cx - gap, dy, dot, bg)
        gui_draw_circle_aa(cx, dy, dot, bg)
        gui_draw_circle_aa(cx + gap, dy, dot, bg)
    elif style == 2:
        gui_draw_rounded_rect(bx, by, bw, bh, radius, icon_duo_color(col))
        gui_draw_capsule_aa(x + 5 * size / 16, by + bh, x + 3 * size / 16, y + 7 * size / 8, tail, col)
        gui_draw_circle_aa(cx - gap, dy, dot, col)
        gui_draw_circle_aa(cx, dy, dot, col)
        gui_draw_circle_aa(cx + gap, dy, dot, col)
    else:
        gui_draw_rounded_rect_outline(bx, by, bw, bh, radius, tail, col)
        gui_draw_capsule_aa(x + 5 * size / 16, by + bh - 1, x + 3 * size / 16, y + 7 * size / 8, tail, col)
        gui_draw_circle_aa(cx, dy, dot, col)
        if style == 3:
            # A gap in the bubble's top edge, right of the middle.
            gui_draw_rounded_rect(cx + size / 8, by, size / 8, tail, 0, bg)
        else:
            gui_draw_circle_aa(cx - gap, dy, dot, col)
            gui_draw_circle_aa(cx + gap, dy, dot, col)

fn icon_solar_bell_styled(x: Int, y: Int, size: Int, col: Color, style: Int):
    let stroke = size / 18
    if stroke < 1:
        stroke = 1
    let cx = x + size / 2
    let bx = x + size / 4
    let by = y + 3 * size / 16
    let bw = size / 2
    let bh = 9 * size / 16
    let rim_y = by + bh
    if style == 1:
        gui_draw_rounded_rect(bx, by, bw, bh + stroke, bw / 2, col)
    elif style == 2:
        gui_draw_rounded_rect(bx, by, bw, bh + stroke, bw / 2, icon_duo_color(col))
    else:
        gui_draw_rounded_rect_outline(bx, by, bw, bh + stroke, bw / 2, stroke, col)
    # Knob, rim, clapper and the sound waves on either side.
    gui_draw_circle_aa(cx, by, stroke + 1, col)
    gui_draw_capsule_aa(x + size / 8, rim_y, x + 7 * size / 8, rim_y, stroke, col)
    gui_draw_circle_aa(cx, y + 7 * size / 8, stroke + 1, col)
    gui_draw_circle_aa(x + size / 16, y + 5 * size / 16, stroke, col)
    gui_draw_circle_aa(x + 15 * size / 16, y + 5 * size / 16, stroke, col)

fn icon_solar_bookmark_styled(x: Int, y: Int, size: Int, col: Color, style: Int):
    let bg = Color(15, 23, 42, 255)
    let cut = size / 18
    if cut < 1:
        cut = 1
    let bx = x + size / 4
    let by = y + size / 8
    let bw = size / 2
    let bh = 13 * size / 16
    let radius = size / 8
    let cx = x + size / 2
    let apex = y + 11 * size / 16
    let bottom = by + bh
    if style == 1:
        gui_draw_rounded_rect(bx, by, bw, bh, radius, col)
    elif style == 2:
        gui_draw_rounded_rect(bx, by, bw, bh, radius, icon_duo_color(col))
    if style != 1:
        gui_draw_rounded_rect_outline(bx, by, bw, bh, radius, cut, col)
    # The notch: a fan of background capsules from the apex to the bottom edge.
    let px = bx
    while px <= bx + bw:
        gui_draw_capsule_aa(cx, apex + cut * 2, px, bottom + cut, cut, bg)
        px = px + cut
    if style != 1:
        gui_draw_capsule_aa(bx + cut / 2, bottom - cut, cx, apex, cut, col)
        gui_draw_capsule_aa(bx + bw - cut / 2, bottom - cut, cx, apex, cut, col)
    else:
        gui_draw_capsule_aa(cx, apex + cut, cx, bottom + cut, cut, bg)

fn icon_solar_share_styled(x: Int, y: Int, size: Int, col: Color, style: Int):
    let bg = Color(15, 23, 42, 255)
    let arm = size / 20
    if arm < 1:
        arm = 1
    let node = size / 8
    if node < 1:
        node = 1
    let ax = x + 3 * size / 4
    let ay = y + size / 4
    let mx = x + size / 4
    let my = y + size / 2
    let bx = x + 3 * size / 4
    let by = y + 3 * size / 4
    let width = arm
    if style == 1:
        width = arm + 1
    gui_draw_capsule_aa(mx, my, ax, ay, width, col)
    gui_draw_capsule_aa(mx, my, bx, by, width, col)
    let k = 0
    while k < 3:
        let nx = mx
        let ny = my
        if k == 1:
            nx = ax
            ny = ay
        elif k == 2:
            nx = bx
            ny = by
        gui_draw_circle_aa(nx, ny, node, col)
        if style == 2:
            gui_draw_circle_aa(nx, ny, node - arm, bg)
            gui_draw_circle_aa(nx, ny, node - arm, icon_duo_color(col))
        elif style != 1:
            gui_draw_circle_aa(nx, ny, node - arm, bg)
        k = k + 1

fn icon_solar_settings_styled(x: Int, y: Int, size: Int, col: Color, style: Int):
    let bg = Color(15, 23, 42, 255)
    let cx = x + size / 2
    let cy = y + size / 2
    let body = size / 3
    let tooth = size / 4
    let reach = 7 * size / 16
    # Four rounded teeth reaching out from the body.
    gui_draw_rounded_rect(cx - tooth / 2, cy - reach, tooth, reach * 2, tooth / 3, col)
    gui_draw_rounded_rect(cx - reach, cy - tooth / 2, reach * 2, tooth, tooth / 3, col)
    gui_draw_circle_aa(cx, cy, body, col)
    if style == 1:
        gui_draw_circle_aa(cx, cy, size / 8, bg)
    elif style == 2:
        gui_draw_circle_aa(cx, cy, body - 2, bg)
        gui_draw_circle_aa(cx, cy, body - 2, icon_duo_color(col))
        gui_draw_circle_aa(cx, cy, size / 8, col)
        gui_draw_circle_aa(cx, cy, size / 8 - 2, bg)
    else:
        gui_draw_circle_aa(cx, cy, body - 2, bg)
        gui_draw_circle_aa(cx, cy, size / 8, col)
        gui_draw_circle_aa(cx, cy, size / 8 - 2, bg)

fn icon_solar_camera_styled(x: Int, y: Int, size: Int, col: Color, style: Int):
    let bg = Color(15, 23, 42, 255)
    let bx = x + size / 16
    let by = y + size / 4
    let bw = 7 * size / 8
    let bh = 5 * size / 8
    let hx = x + 5 * size / 16
    let hy = y + size / 8
    let hw = 3 * size / 8
    let hh = 3 * size / 16
    let cx = x + size / 2
    let cy = y + 9 * size / 16
    let lens = 3 * size / 16
    let flash = size / 16
    if flash < 1:
        flash = 1
    if style == 1:
        gui_draw_rounded_rect(hx, hy, hw, hh + size / 8, size / 16, col)
        gui_draw_rounded_rect(bx, by, bw, bh, size / 8, col)
        gui_draw_circle_aa(cx, cy, lens, bg)
        gui_draw_circle_aa(cx, cy, lens - 2, col)
        gui_draw_circle_aa(x + 3 * size / 4, y + 3 * size / 8, flash, bg)
    elif style == 2:
        gui_draw_rounded_rect(hx, hy, hw, hh, size / 16, icon_duo_color(col))
        gui_draw_rounded_rect(bx, by, bw, bh, size / 8, icon_duo_color(col))
        gui_draw_circle_aa(cx, cy, lens, col)
        gui_draw_circle_aa(cx, cy, lens - 2, bg)
        gui_draw_circle_aa(x + 3 * size / 4, y + 3 * size / 8, flash, col)
    else:
        gui_draw_rounded_rect_outline(hx, hy, hw, hh + size / 8, size / 16, 2, col)
        gui_draw_rounded_rect(bx, by, bw, bh, size / 8, bg)
        gui_draw_rounded_rect_outline(bx, by, bw, bh, size / 8, 2, col)
        gui_draw_circle_aa(cx, cy, lens, col)
        gui_draw_circle_aa(cx, cy, lens - 2, bg)
        gui_draw_circle_aa(x + 3 * size / 4, y + 3 * size / 8, flash, col)

fn icon_solar_plus_styled(x: Int, y: Int, size: Int, col: Color, style: Int):
    let stroke = size / 14
    if stroke < 1:
        stroke = 1
    let cx = x + size / 2
    let cy = y + size / 2
    let half = size / 3
    if style == 2:
        gui_draw_circle_aa(cx, cy, size / 2, icon_duo_color(col))
    let width = stroke
    if style == 1:
        width = stroke + 1
    gui_draw_capsule_aa(cx - half, cy, cx + half, cy, width, col)
    gui_draw_capsule_aa(cx, cy - half, cx, cy + half, width, col)

fn icon_solar_arrow_left_styled(x: Int, y: Int, size: Int, col: Color, style: Int):
    let radius = size / 14
    if radius < 1:
        radius = 1
    let cy = y + size / 2
    let vx = x + 3 * size / 8
    let wx = x + 5 * size / 8
    let wy = size / 4
    gui_draw_capsule_aa(wx, cy - wy, vx, cy, radius, col)
    gui_draw_capsule_aa(vx, cy, wx, cy + wy, radius, col)
    gui_draw_capsule_aa(vx, cy, x + 3 * size / 4, cy, radius, col)

fn icon_solar_arrow_right_styled(x: Int, y: Int, size: Int, col: Color, style: Int):
    let radius = size / 14
    if radius < 1:
        radius = 1
    let cy = y + size / 2
    let vx = x + 5 * size / 8
    let wx = x + 3 * size / 8
    let wy = size / 4
    gui_draw_capsule_aa(wx, cy - wy, vx, cy, radius, col)
    gui_draw_capsule_aa(vx, cy, wx, cy + wy, radius, col)
    gui_draw_capsule_aa(x + size / 4, cy, vx, cy, radius, col)

fn icon_solar_menu_styled(x: Int, y: Int, size: Int, col: Color, style: Int):
    let stroke = size / 18
    if stroke < 1:
        stroke = 1
    let left = x + 3 * size / 16
    let right = x + 13 * size / 16
    let mid = y + size / 2
    gui_draw_capsule_aa(left, y + size / 4, right, y + size / 4, stroke, col)
    if style == 2:
        let third = left + (right - left) / 3
        gui_draw_capsule_aa(left, mid, third - stroke, mid, stroke, icon_duo_color(col))
        gui_draw_capsule_aa(third + stroke * 2, mid, right, mid, stroke, col)
    else:
        gui_draw_capsule_aa(left, mid, right, mid, stroke, col)
    gui_draw_capsule_aa(left, y + 3 * size / 4, right, y + 3 * size / 4, stroke, col)

fn icon_solar_check_styled(x: Int, y: Int, size: Int, col: Color, style: Int):
    let stroke = size / 14
    if stroke < 1:
        stroke = 1
    if style == 2:
        gui_draw_circle_aa(x + size / 2, y + size / 2, size / 2, icon_duo_color(col))
    let kx = x + 7 * size / 16
    let ky = y + 11 * size / 16
    gui_draw_capsule_aa(x + size / 4, y + size / 2, kx, ky, stroke, col)
    gui_draw_capsule_aa(kx, ky, x + 3 * size / 4, y + 5 * size / 16, stroke, col)

fn icon_solar_close_styled(x: Int, y: Int, size: Int, col: Color, style: Int):
    let stroke = size / 14
    if stroke < 1:
        stroke = 1
    if style == 2:
        gui_draw_circle_aa(x + size / 2, y + size / 2, size / 2, icon_duo_color(col))
    let a = x + 5 * size / 16
    let b = x + 11 * size / 16
    let c = y + 5 * size / 16
    let d = y + 11 * size / 16
    gui_draw_capsule_aa(a, c, b, d, stroke, col)
    gui_draw_capsule_aa(b, c, a, d, stroke, col)

fn icon_solar_send_styled(x: Int, y: Int, size: Int, col: Color, style: Int):
    let bg = Color(15, 23, 42, 255)
    let stroke = size / 20
    if stroke < 1:
        stroke = 1
    # A paper plane flying to the upper right: nose, left wing tip, the fold
    # between the wings and the lower wing tip.
    let nx = x + 7 * size / 8
    let ny = y + size / 8
    let lx = x + size / 8
    let ly = y + 7 * size / 16
    let fx = x + 7 * size / 16
    let fy = y + 9 * size / 16
    let bx = x + 9 * size / 16
    let by = y + 7 * size / 8
    let wing = 3 * size / 16
    if style == 1:
        gui_draw_capsule_aa(nx, ny, lx + wing / 2, ly, wing, col)
        gui_draw_capsule_aa(nx, ny, bx, by - wing / 2, wing, col)
        gui_draw_capsule_aa(fx, fy, nx, ny, stroke, bg)
    else:
        if style == 2:
            let duo = icon_duo_color(col)
            gui_draw_capsule_aa(fx, fy, (fx + nx) / 2, (fy + ny) / 2, wing / 2, duo)
        gui_draw_capsule_aa(lx, ly, nx, ny, stroke, col)
        gui_draw_capsule_aa(nx, ny, bx, by, stroke, col)
        gui_draw_capsule_aa(bx, by, fx, fy, stroke, col)
        gui_draw_capsule_aa(fx, fy, lx, ly, stroke, col)
        gui_draw_capsule_aa(fx, fy, nx, ny, stroke, col)

fn icon_solar_compass_styled(x: Int, y: Int, size: Int, col: Color, style: Int):
    let bg = Color(15, 23, 42, 255)
    let stroke = size / 18
    if stroke < 1:
        stroke = 1
    let cx = x + size / 2
    let cy = y + size / 2
    let r = 3 * size / 8
    let n = r / 2
    if style == 1:
        gui_draw_circle_aa(cx, cy, r, col)
        gui_draw_capsule_aa(cx - n, cy + n, cx + n, cy - n, stroke + 1, bg)
        gui_draw_circle_aa(cx, cy, stroke, col)
    else:
        gui_draw_circle_aa(cx, cy, r, col)
        gui_draw_circle_aa(cx, cy, r - stroke, bg)
        if style == 2:
            gui_draw_circle_aa(cx, cy, r - stroke, icon_duo_color(col))
        gui_draw_capsule_aa(cx - n, cy + n, cx + n, cy - n, stroke + 1, col)
        gui_draw_circle_aa(cx, cy, stroke, bg)

fn icon_solar_home(x: Int, y: Int, size: Int, col: Color):
    icon_solar_home_styled(x, y, size, col, SOLAR_DEFAULT_STYLE)

fn icon_solar_search(x: Int, y: Int, size: Int, col: Color):
    icon_solar_search_styled(x, y, size, col, SOLAR_DEFAULT_STYLE)

fn icon_solar_user(x: Int, y: Int, size: Int, col: Color):
    icon_solar_user_styled(x, y, size, col, SOLAR_DEFAULT_STYLE)

fn icon_solar_bell(x: Int, y: Int, size: Int, col: Color):
    icon_solar_bell_styled(x, y, size, col, SOLAR_DEFAULT_STYLE)

fn icon_solar_heart(x: Int, y: Int, size: Int, col: Color):
    icon_solar_heart_styled(x, y, size, col, SOLAR_DEFAULT_STYLE)

fn icon_solar_chat(x: Int, y: Int, size: Int, col: Color):
    icon_solar_chat_styled(x, y, size, col, SOLAR_DEFAULT_STYLE)

fn icon_solar_bookmark(x: Int, y: Int, size: Int, col: Color):
    icon_solar_bookmark_styled(x, y, size, col, SOLAR_DEFAULT_STYLE)

fn icon_solar_share(x: Int, y: Int, size: Int, col: Color):
    icon_solar_share_styled(x, y, size, col, SOLAR_DEFAULT_STYLE)

fn icon_solar_settings(x: Int, y: Int, size: Int, col: Color):
    icon_solar_settings_styled(x, y, size, col, SOLAR_DEFAULT_STYLE)

fn icon_solar_camera(x: Int, y: Int, size: Int, col: Color):
    icon_solar_camera_styled(x, y, size, col, SOLAR_DEFAULT_STYLE)

fn icon_solar_plus(x: Int, y: Int, size: Int, col: Color):
    icon_solar_plus_styled(x, y, size, col, SOLAR_DEFAULT_STYLE)

fn icon_solar_arrow_left(x: Int, y: Int, size: Int, col: Color):
    icon_solar_arrow_left_styled(x, y, size, col, SOLAR_DEFAULT_STYLE)

fn icon_solar_arrow_right(x: Int, y: Int, size: Int, col: Color):
    icon_solar_arrow_right_styled(x, y, size, col, SOLAR_DEFAULT_STYLE)

fn icon_solar_menu(x: Int, y: Int, size: Int, col: Color):
    icon_solar_menu_styled(x, y, size, col, SOLAR_DEFAULT_STYLE)

fn icon_solar_check(x: Int, y: Int, size: Int, col: Color):
    icon_solar_check_styled(x, y, size, col, SOLAR_DEFAULT_STYLE)

fn icon_solar_close(x: Int, y: Int, size: Int, col: Color):
    icon_solar_close_styled(x, y, size, col, SOLAR_DEFAULT_STYLE)

fn icon_solar_send(x: Int, y: Int, size: Int, col: Color):
    icon_solar_send_styled(x, y, size, col, SOLAR_DEFAULT_STYLE)

fn icon_solar_compass(x: Int, y: Int, size: Int, col: Color):
    icon_solar_compass_styled(x, y, size, col, SOLAR_DEFAULT_STYLE)

# Draws the icon of that name (exact, case-sensitive); an unknown name draws
# a dot.
fn icon_solar_styled(name: String, x: Int, y: Int, size: Int, col: Color, style: Int):
    if name == "home":
        icon_solar_home_styled(x, y, size, col, style)
    elif name == "search" or name == "magnifer":
        icon_solar_search_styled(x, y, size, col, style)
    elif name == "user" or name == "profile":
        icon_solar_user_styled(x, y, size, col, style)
    elif name == "bell" or name == "notifications":
        icon_solar_bell_styled(x, y, size, col, style)
    elif name == "heart" or name == "like":
        icon_solar_heart_styled(x, y, size, col, style)
    elif name == "chat" or name == "comment" or name == "message":
        icon_solar_chat_styled(x, y, size, col, style)
    elif name == "bookmark" or name == "save":
        icon_solar_bookmark_styled(x, y, size, col, style)
    elif name == "share":
        icon_solar_share_styled(x, y, size, col, style)
    elif name == "settings":
        icon_solar_settings_styled(x, y, size, col, style)
    elif name == "camera":
        icon_solar_camera_styled(x, y, size, col, style)
    elif name == "plus" or name == "add":
        icon_solar_plus_styled(x, y, size, col, style)
    elif name == "arrow_left" or name == "back":
        icon_solar_arrow_left_styled(x, y, size, col, style)
    elif name == "arrow_right" or name == "forward":
        icon_solar_arrow_right_styled(x, y, size, col, style)
    elif name == "menu":
        icon_solar_menu_styled(x, y, size, col, style)
    elif name == "check":
        icon_solar_check_styled(x, y, size, col, style)
    elif name == "close" or name == "cancel":
        icon_solar_close_styled(x, y, size, col, style)
    elif name == "send":
        icon_solar_send_styled(x, y, size, col, style)
    elif name == "compass" or name == "explore":
        icon_solar_compass_styled(x, y, size, col, style)
    else:
        gui_draw_circle_aa(x + size / 2, y + size / 2, size / 3, col)

fn icon_solar(name: String, x: Int, y: Int, size: Int, col: Color):
    icon_solar_styled(name, x, y, size, col, SOLAR_DEFAULT_STYLE)
