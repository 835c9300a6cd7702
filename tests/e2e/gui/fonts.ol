# Font settings are process-wide and clamped; gui_load_font reads exactly its
# path: every TrueType file of fonts-dejavu-core loads, a bitmap font file
# loads, anything else gives -1 and adds nothing.
#> size 18 family 0
#> size 2 -> 6 500 -> 144 40 -> 40
#> font -3 -> 0 2 -> 2 family 3 -> 3
#> DejaVuSans.ttf true
#> DejaVuSans-Bold.ttf true
#> DejaVuSansMono.ttf true
#> DejaVuSansMono-Bold.ttf true
#> DejaVuSerif.ttf true
#> DejaVuSerif-Bold.ttf true
#> bitmap font true
#> missing -1 empty path -1 a folder -1
#> ids count up: true

fn main() -> Int:
    print("size", gui_get_font_size(), "family", gui_get_font())
    gui_set_font_size(2)
    let a = gui_get_font_size()
    gui_set_font_size(500)
    let b = gui_get_font_size()
    gui_set_font_size(40)
    print("size 2 ->", a, "500 ->", b, "40 ->", gui_get_font_size())
    gui_set_font(-3)
    let f1 = gui_get_font_family()
    gui_set_font(2)
    let f2 = gui_get_font()
    gui_set_font_family(3)
    print("font -3 ->", f1, "2 ->", f2, "family 3 ->", gui_get_font_family())
    gui_set_font_size(18)
    let names = ["DejaVuSans.ttf", "DejaVuSans-Bold.ttf", "DejaVuSansMono.ttf", "DejaVuSansMono-Bold.ttf", "DejaVuSerif.ttf", "DejaVuSerif-Bold.ttf"]
    let last = 0
    for name in names:
        let id = gui_load_font("/usr/share/fonts/truetype/dejavu/" + name)
        print(name, id >= 4)
        last = id
    let bitmap = gui_load_font("tiny_font.txt")
    print("bitmap font", bitmap == last + 1)
    print("missing", gui_load_font("no_such_font.ttf"), "empty path", gui_load_font(""), "a folder", gui_load_font("."))
    print("ids count up:", gui_load_font("tiny_font.txt") == bitmap + 1)
    return 0
