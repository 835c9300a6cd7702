# A font file's path holding a NUL names no file: gui_load_font gives -1,
# though the path up to the NUL names a font it loads. (Linux: on Windows a
# source that mentions the window takes the native route.)
# platform: linux
#> -1 true

let z = json_get_str("{\"a\": \"\\u0000\"}", "a")
fs_write_to_string("font.txt", "0x18 0x3C 0x66 0x66 0x7E 0x66 0x66 0x00")
print(gui_load_font("font.txt" + z + ".bak"), gui_load_font("font.txt") >= 4)
