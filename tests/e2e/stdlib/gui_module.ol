# The gui module's colours, rectangles, points and font wrappers: the font
# family and size after each wrapper.
# command: build {file}
# command: run gui_module.olbc
#> Compiled 'gui_module.ol' -> 'gui_module.olbc'
#> Color { r: 1, g: 2, b: 3, a: 255 } Color { r: 1, g: 2, b: 3, a: 4 }
#> Color { r: 255, g: 0, b: 0, a: 255 } Color { r: 0, g: 255, b: 0, a: 255 } Color { r: 0, g: 0, b: 255, a: 255 }
#> Color { r: 255, g: 255, b: 255, a: 255 } Color { r: 0, g: 0, b: 0, a: 255 } Color { r: 255, g: 255, b: 0, a: 255 }
#> Color { r: 0, g: 255, b: 255, a: 255 } Color { r: 255, g: 0, b: 255, a: 255 } Color { r: 128, g: 128, b: 128, a: 255 }
#> Color { r: 64, g: 64, b: 64, a: 255 } Color { r: 200, g: 200, b: 200, a: 255 }
#> Rect { x: 1, y: -2, w: 30, h: 40 } Point { x: -5, y: 6 }
#> 0 0 1 2 3
#> 0 18
#> 1 18
#> 2 18
#> 3 18
#> 0 18
#> 0 18
#> 0 32
#> 0 144
#> 0 6
#> false
include "std:gui"

fn show_font():
    print(gui_get_font(), gui_get_size())

fn main() -> Int:
    print(color_rgb(1, 2, 3), color_rgba(1, 2, 3, 4))
    print(color_red(), color_green(), color_blue())
    print(color_white(), color_black(), color_yellow())
    print(color_cyan(), color_magenta(), color_gray())
    print(color_dark_gray(), color_light_gray())
    print(rect_new(1, -2, 30, 40), point_new(-5, 6))
    print(FONT_INTER, FONT_SANS, FONT_SERIF, FONT_MONO, FONT_BOLD)
    show_font()
    gui_use_font_serif()
    show_font()
    gui_use_font_mono()
    show_font()
    gui_use_font_bold()
    show_font()
    gui_use_font_inter()
    show_font()
    gui_use_font_bold()
    gui_use_font_sans()
    show_font()
    gui_set_size(32)
    show_font()
    gui_set_size(500)
    show_font()
    gui_set_size(2)
    show_font()
    print(gui_is_clicked())
    return 0
