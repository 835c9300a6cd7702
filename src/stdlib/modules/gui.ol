# Orlith Standard GUI & 2D Graphics Engine Module

struct Color:
    r: Int
    g: Int
    b: Int
    a: Int

struct Rect:
    x: Int
    y: Int
    w: Int
    h: Int

struct Point:
    x: Int
    y: Int

fn color_rgb(r: Int, g: Int, b: Int) -> Color:
    return Color(r, g, b, 255)

fn color_rgba(r: Int, g: Int, b: Int, a: Int) -> Color:
    return Color(r, g, b, a)

fn color_red() -> Color:
    return Color(255, 0, 0, 255)

fn color_green() -> Color:
    return Color(0, 255, 0, 255)

fn color_blue() -> Color:
    return Color(0, 0, 255, 255)

fn color_white() -> Color:
    return Color(255, 255, 255, 255)

fn color_black() -> Color:
    return Color(0, 0, 0, 255)

fn color_yellow() -> Color:
    return Color(255, 255, 0, 255)

fn color_cyan() -> Color:
    return Color(0, 255, 255, 255)

fn color_magenta() -> Color:
    return Color(255, 0, 255, 255)

fn color_gray() -> Color:
    return Color(128, 128, 128, 255)

fn color_dark_gray() -> Color:
    return Color(64, 64, 64, 255)

fn color_light_gray() -> Color:
    return Color(200, 200, 200, 255)

fn rect_new(x: Int, y: Int, w: Int, h: Int) -> Rect:
    return Rect(x, y, w, h)

fn point_new(x: Int, y: Int) -> Point:
    return Point(x, y)

# Font families: 0 is the embedded default font, 1 to 3 the bitmap families.
let FONT_INTER: Int = 0
let FONT_SANS: Int = 0
let FONT_SERIF: Int = 1
let FONT_MONO: Int = 2
let FONT_BOLD: Int = 3

fn gui_use_font_inter():
    gui_set_font_family(0)

fn gui_use_font_sans():
    gui_set_font_family(0)

fn gui_use_font_serif():
    gui_set_font_family(1)

fn gui_use_font_mono():
    gui_set_font_family(2)

fn gui_use_font_bold():
    gui_set_font_family(3)

fn gui_set_size(size: Int):
    gui_set_font_size(size)

fn gui_get_size() -> Int:
    return gui_get_font_size()

fn gui_is_clicked() -> Bool:
    return gui_is_mouse_clicked()
