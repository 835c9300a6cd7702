// What the drawing, machine, sound, input, animation, widget and icon
// modules promise to declare, in text order.
#include <string>
#include <vector>

#include "module_support.h"

namespace stdlib_modules_test {

namespace {

// Expected declarations of the GUI module, each written as "kind name: type" in the module's text
// order, the same form that describe builds in the check test. The struct constructors come first,
// then the RGB and RGBA color builders. Reordering any entry here makes the equality check in the
// test fail, because vectors are compared element by element.
std::vector<std::string> gui_items() {
    std::vector<std::string> items = {
        "struct Color: fn(Int, Int, Int, Int) -> Color", "struct Rect: fn(Int, Int, Int, Int) -> Rect",
        "struct Point: fn(Int, Int) -> Point", "fn color_rgb: fn(Int, Int, Int) -> Color",
        "fn color_rgba: fn(Int, Int, Int, Int) -> Color"};
    // Each of the eleven names becomes a no-argument color function; for example "red" gives "fn
    // color_red: fn() -> Color" and "dark_gray" gives "fn color_dark_gray: fn() -> Color". The
    // list order is the order the module must declare them.
    for (const char* name : {"red", "green", "blue", "white", "black", "yellow", "cyan", "magenta", "gray",
                             "dark_gray", "light_gray"})
        items.push_back(std::string("fn color_") + name + ": fn() -> Color");
    // The plain constructors follow the named colors and come before the font constants, so they
    // sit between the two loops.
    items.push_back("fn rect_new: fn(Int, Int, Int, Int) -> Rect");
    items.push_back("fn point_new: fn(Int, Int) -> Point");
    // Font constants are described as Int lets, for example "let FONT_MONO: Int", with no value
    // checked, only the type.
    for (const char* name : {"FONT_INTER", "FONT_SANS", "FONT_SERIF", "FONT_MONO", "FONT_BOLD"})
        items.push_back(std::string("let ") + name + ": Int");
    // Each font gets its own selector taking nothing and returning Unit, in the same order as the
    // constants above, so "mono" gives "fn gui_use_font_mono: fn() -> Unit".
    for (const char* name : {"inter", "sans", "serif", "mono", "bold"})
        items.push_back(std::string("fn gui_use_font_") + name + ": fn() -> Unit");
    // The size and click queries close the list; a new GUI declaration added at the end of the
    // module text must be appended after these.
    items.push_back("fn gui_set_size: fn(Int) -> Unit");
    items.push_back("fn gui_get_size: fn() -> Int");
    items.push_back("fn gui_is_clicked: fn() -> Bool");
    return items;
}

// Expected declarations of the hardware module: the VGA, color and COM1 constants first, all as
// Int lets, then memory, port, CPU, VGA and serial functions in that order.
std::vector<std::string> hw_items() {
    std::vector<std::string> items;
    for (const char* name : {"VGA_BUFFER", "VGA_COLS", "VGA_ROWS", "COLOR_BLACK", "COLOR_BLUE", "COLOR_GREEN",
                             "COLOR_CYAN", "COLOR_RED", "COLOR_MAGENTA", "COLOR_BROWN", "COLOR_LIGHT_GREY",
                             "COLOR_DARK_GREY", "COLOR_LIGHT_BLUE", "COLOR_LIGHT_GREEN", "COLOR_LIGHT_CYAN",
                             "COLOR_LIGHT_RED", "COLOR_LIGHT_MAGENTA", "COLOR_LIGHT_BROWN", "COLOR_WHITE",
                             "COM1_BASE", "COM1_DATA", "COM1_IER", "COM1_FIFO", "COM1_LCR", "COM1_MCR", "COM1_LSR"})
        items.push_back(std::string("let ") + name + ": Int");
    // Peek and poke are interleaved per width: "fn peek8", "fn poke8", then "fn peek16", and so
    // on. The module must therefore declare each read/write pair next to each other rather than
    // all peeks first.
    for (const char* bits : {"8", "16", "32", "64"}) {
        items.push_back(std::string("fn peek") + bits + ": fn(Int) -> Int");
        items.push_back(std::string("fn poke") + bits + ": fn(Int, Int) -> Unit");
    }
    // The port functions follow the same interleaving, so "byte" yields "fn in_byte: fn(Int) ->
    // Int" and then "fn out_byte: fn(Int, Int) -> Unit" before "word" is handled.
    for (const char* width : {"byte", "word", "dword"}) {
        items.push_back(std::string("fn in_") + width + ": fn(Int) -> Int");
        items.push_back(std::string("fn out_") + width + ": fn(Int, Int) -> Unit");
    }
    // Four argument-less Unit functions, in this order.
    for (const char* name : {"halt", "cli", "sti", "pause"}) items.push_back(std::string("fn ") + name + ": fn() -> Unit");
    // The VGA and serial helpers are appended in one batch; insert keeps the braced list's order,
    // so these follow the CPU functions exactly as written.
    items.insert(items.end(), {"fn vga_color: fn(Int, Int) -> Int", "fn vga_write_cell: fn(Int, Int, Int, Int) -> Unit",
                               "fn vga_clear: fn(Int) -> Unit", "fn serial_init: fn() -> Unit",
                               "fn serial_is_transmit_empty: fn() -> Bool", "fn serial_write_byte: fn(Int) -> Unit",
                               "fn serial_send_byte: fn(Int) -> Unit", "fn serial_print_str: fn(String) -> Unit"});
    return items;
}

// Expected declarations of the game module, which are all Int constants and include no functions:
// named keys, then digit keys, then letter keys, then the mouse constants.
std::vector<std::string> game_items() {
    std::vector<std::string> items;
    for (const char* name : {"BACKSPACE", "TAB", "ENTER", "SHIFT", "CTRL", "ALT", "PAUSE", "CAPS_LOCK", "ESCAPE",
                             "SPACE", "PAGE_UP", "PAGE_DOWN", "END", "HOME", "LEFT", "UP", "RIGHT", "DOWN", "DELETE"})
        items.push_back(std::string("let KEY_") + name + ": Int");
    // Appending a char to a std::string adds one character, so the loop gives "let KEY_0: Int"
    // through "let KEY_9: Int"; the next loop does the same for KEY_A through KEY_Z.
    for (char c = '0'; c <= '9'; ++c) items.push_back(std::string("let KEY_") + c + ": Int");
    for (char c = 'A'; c <= 'Z'; ++c) items.push_back(std::string("let KEY_") + c + ": Int");
    // The prefix is the outer loop, so all three MOUSE_ constants (LEFT, RIGHT, MIDDLE) come
    // before the three MOUSE_BUTTON_ ones.
    for (const char* prefix : {"MOUSE_", "MOUSE_BUTTON_"})
        for (const char* button : {"LEFT", "RIGHT", "MIDDLE"})
            items.push_back(std::string("let ") + prefix + button + ": Int");
    return items;
}

// Icon names in the order used for both the Icons_ string constants and the styled drawing
// functions. The plain per-icon functions below use their own list because their order differs.
const char* const kIcons[] = {"home",   "search",   "user",   "heart", "chat",       "bell",
                              "bookmark", "share",  "settings", "camera", "plus",     "arrow_left",
                              "arrow_right", "menu", "check",  "close", "send",       "compass"};

// Expected declarations of the icons module. The include line is described as "include " plus its
// path, so the first entry is "include std:gui".
std::vector<std::string> icons_items() {
    std::vector<std::string> items = {"include std:gui"};
    for (const char* name : {"SOLAR_LINEAR", "SOLAR_OUTLINE", "SOLAR_BOLD", "SOLAR_BOLD_DUOTONE", "SOLAR_BROKEN",
                             "SOLAR_DEFAULT_STYLE"})
        items.push_back(std::string("let ") + name + ": Int");
    // One String constant per icon, for example "let Icons_home: String".
    for (const char* icon : kIcons) items.push_back(std::string("let Icons_") + icon + ": String");
    items.push_back("fn icon_duo_color: fn(Color) -> Color");
    // The styled form takes the same arguments as the plain form below plus one trailing Int; for
    // example "home" gives "fn icon_solar_home_styled: fn(Int, Int, Int, Color, Int) -> Unit".
    for (const char* icon : kIcons)
        items.push_back(std::string("fn icon_solar_") + icon + "_styled: fn(Int, Int, Int, Color, Int) -> Unit");
    // The default-style functions list the bell before the heart.
    for (const char* icon : {"home", "search", "user", "bell", "heart", "chat", "bookmark", "share", "settings",
                             "camera", "plus", "arrow_left", "arrow_right", "menu", "check", "close", "send",
                             "compass"})
        items.push_back(std::string("fn icon_solar_") + icon + ": fn(Int, Int, Int, Color) -> Unit");
    // The by-name drawing functions come last and take the icon name as a leading String instead
    // of having one function per icon.
    items.push_back("fn icon_solar_styled: fn(String, Int, Int, Int, Color, Int) -> Unit");
    items.push_back("fn icon_solar: fn(String, Int, Int, Int, Color) -> Unit");
    return items;
}

// Expected declarations of the UI module, starting with its three includes in this exact order.
std::vector<std::string> ui_items() {
    std::vector<std::string> items = {"include std:gui", "include std:string", "include std:icons"};
    // Theme colors are no-argument functions returning Color, for example "fn ui_theme_bg: fn() ->
    // Color".
    for (const char* name : {"bg", "panel", "border", "primary", "accent", "success", "flutter_primary",
                             "flutter_surface", "flutter_card", "flutter_accent", "flutter_emerald"})
        items.push_back(std::string("fn ui_theme_") + name + ": fn() -> Color");
    // All drawing and widget functions are given as literal strings because their signatures
    // differ too much to generate. Their order here is the module's declaration order.
    items.insert(
        items.end(),
        {"fn draw_rrect: fn(Int, Int, Int, Int, Int, Color) -> Unit",
         "fn draw_rrect_outline: fn(Int, Int, Int, Int, Int, Int, Color) -> Unit",
         "fn draw_circle_smooth: fn(Int, Int, Int, Color) -> Unit",
         "fn draw_gradient: fn(Int, Int, Int, Int, Color, Color, Bool) -> Unit",
         "fn ui_col_button: fn(Int, Int, String) -> Bool",
         "fn ui_col_checkbox: fn(String, Bool) -> Bool",
         "fn ui_col_slider_int: fn(Int, Int, Int, Int, Int) -> Int",
         "fn ui_col_progress_bar: fn(Int, Int, Int, Color) -> Unit",
         "fn ui_col_button_modern: fn(Int, Int, Int, String) -> Bool",
         "fn ui_col_toggle_switch: fn(Bool) -> Bool",
         "fn ui_col_slider_modern: fn(Int, Int, Int, Int) -> Int",
         "fn ui_col_card: fn(Int, Int, Int, Int) -> Unit",
         "fn ui_col_badge: fn(Int, String, Color, Color) -> Unit",
         "fn ui_col_box: fn(Int, Int, Int, Int, Color, Color) -> Unit",
         "fn ui_col_button_styled: fn(Int, Int, Int, Int, Color, Color, Color, String) -> Bool",
         "fn ui_col_switch_animated: fn(Int, Int, Bool, Float) -> Bool",
         "fn ui_col_slider_styled: fn(Int, Int, Int, Int, Color, Color, Color) -> Int",
         "fn ui_icon: fn(String, Int, Int, Int, Color) -> Unit",
         "fn ui_icon_styled: fn(String, Int, Int, Int, Color, Int) -> Unit",
         "fn ui_icon_button: fn(Int, Int, Int, String, Color) -> Bool",
         "fn ui_icon_button_styled: fn(Int, Int, Int, String, Color, Int) -> Bool",
         "fn ui_appbar: fn(String, Bool) -> Bool",
         "fn ui_nav_item: fn(Int, Int, Int, Int, String, String, Bool) -> Bool",
         "fn ui_bottom_navbar: fn(Int, String, String, String, String, String, String, String, String) -> Int",
         "fn ui_fab: fn(Int, Int, String, Color) -> Bool",
         "fn ui_avatar: fn(Int, Int, Int, Color, String) -> Unit",
         "fn ui_post_card: fn(Int, Int, Int, String, String, String, String, Int, Int, Bool) -> Bool",
         "fn ui_text_field: fn(Int, Int, Int, Int, String, String, Bool) -> String",
         "fn ui_row_button: fn(Int, Int, String) -> Bool",
         "fn ui_scroll_helper: fn(Int, Int) -> Int",
         "fn ui_list_tile: fn(Int, Int, Int, String, String, String, Bool) -> Bool",
         "fn ui_chip: fn(Int, Int, String, Bool) -> Bool",
         "fn ui_segmented_tabs: fn(Int, Int, Int, Int, Int, String, String, String) -> Int",
         "fn ui_snackbar: fn(Int, Int, String, String) -> Bool",
         "fn ui_alert_dialog: fn(String, String, String, String) -> Int",
         "fn ui_circular_spinner: fn(Int, Int, Int, Color) -> Unit",
         "fn ui_radio: fn(Int, Int, String, Bool) -> Bool",
         "fn ui_badge_icon: fn(String, Int, Int, Int, Color, Int) -> Unit",
         "fn ui_divider: fn(Int, Int, Int) -> Unit"});
    return items;
}

}  // namespace

// Builds the seven graphical module shapes once, on the first call, as a function-local static,
// and returns the same vector by reference on every later call. Each entry holds the module name,
// a text that begins with "#", the expected item list and the aliases. Each alias list starts with
// the module's own name, so the alias test also covers the plain "std:name" form. The audio and
// animation lists are written inline because they have no repeated patterns.
const std::vector<ModuleShape>& graphical_modules() {
    static const std::vector<ModuleShape> modules = {
        {"gui", "# Orlith Standard GUI & 2D Graphics Engine Module", gui_items(), {"gui", "window", "graphics"}},
        {"hw", "# Orlith Standard Hardware & Bare-Metal Kernel Library", hw_items(), {"hw", "hardware"}},
        {"audio",
         "# Orlith Standard Audio Library",
         {"fn play_tone: fn(Int, Int) -> Unit", "fn play_beep: fn() -> Unit", "fn play_sound: fn(String) -> Unit",
          "fn stop_audio: fn() -> Unit"},
         {"audio", "sound"}},
        {"game", "# Orlith Standard Game & Input Library", game_items(), {"game", "input"}},
        {"animation",
         "# Orlith Standard Animation & Easing Library\n# Include via: include \"std:animation\"",
         {"include std:gui", "fn lerp_float: fn(Float, Float, Float) -> Float",
          "fn lerp_int: fn(Int, Int, Float) -> Int", "fn lerp_color: fn(Color, Color, Float) -> Color",
          "fn ease_in_quad: fn(Float) -> Float", "fn ease_out_quad: fn(Float) -> Float",
          "fn ease_in_out_quad: fn(Float) -> Float", "fn ease_out_bounce: fn(Float) -> Float",
          "fn ease_out_elastic: fn(Float) -> Float"},
         {"animation", "anim"}},
        {"ui", "# Orlith Standard Reactive UI & Layout Component Library", ui_items(), {"ui", "components", "widgets"}},
        {"icons",
         "# Orlith Standard Default Vector Icons Library: Solar Icons Edition",
         icons_items(),
         {"icons", "icon", "solar", "solar_icons"}},
    };
    // Callers get a reference to the shared static vector, so it must stay const.
    return modules;
}

}  // namespace stdlib_modules_test
