// The window, drawing, text and widget built-ins on the interpreter: drawing
// programs run in-process on both engines must leave the same frame, output
// and result (the programs are not type-checked, so missing and wrongly typed
// arguments reach the defaults), and the exact pixels and edge cases are
// checked on the interpreter's own window.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "builtins/builtins.h"
#include "bytecode/compiler/compiler.h"
#include "gui/text.h"
#include "interpreter/builtins/builtin_table.h"
#include "support.h"
#include "vm/machine.h"
#include "vm_builtins/vm_builtins.h"

namespace orlith::test {
namespace {

// Two record types are prepended to every program so that colours can be passed as structs. Color
// has four Int fields and Tint has a Float fourth field, which lets the cases pass colours of
// different shapes.
constexpr const char* kColor =
    "struct Color:\n    r: Int\n    g: Int\n    b: Int\n    a: Int\n"
    "struct Tint:\n    r: Int\n    g: Int\n    b: Int\n    a: Float\n";

// Holds what one run leaves behind: the window's pixels and size, every printed line, and either
// main's result or the error text. The error stays empty on success, and the result stays 0 on
// failure.
struct Frame {
    std::vector<std::uint32_t> pixels;
    std::int64_t width = 0, height = 0;
    std::vector<std::string> lines;
    std::int64_t result = 0;
    std::string error;
};

// Font size and family are global rather than per engine, as FontSettingsAreSharedWithTheMachine
// shows. Each run resets them first so that a gui_set_font_size from an earlier case cannot change
// this case's text pixels.
void reset_fonts() {
    gui::set_active_font_size(gui::kDefaultFontSize);
    gui::set_active_font_family(0);
}

// Runs the program on a fresh Interpreter and collects printed lines through the shared sink. The
// window is copied whether or not the run failed, so a failing case still shows what was drawn
// before the error.
Frame on_interpreter(const std::string& source) {
    reset_fonts();
    Frame f;
    auto out = std::make_shared<std::vector<std::string>>();
    Interpreter in;
    in.with_output_sink(out);
    auto r = in.interpret(parse(source));
    if (r)
        f.result = r.value();
    else
        f.error = r.error().to_string();
    f.pixels = in.window().pixels;
    f.width = in.window().width;
    f.height = in.window().height;
    f.lines = *out;
    return f;
}

// Compiles the program and runs it on a fresh OrlithVM, registering the machine's built-ins before
// compiling. A compile failure returns early with an empty frame and a "compile error: " prefix,
// so it can never match the interpreter's frame.
Frame on_machine(const std::string& source) {
    reset_fonts();
    vm_builtins::register_all();
    Frame f;
    auto image = Compiler().compile_program(parse(source));
    if (!image) {
        f.error = "compile error: " + image.error();
        return f;
    }
    auto out = std::make_shared<std::vector<std::string>>();
    OrlithVM vm;
    vm.with_output_sink(out);
    auto r = vm.execute(image.value());
    if (r)
        f.result = r.value();
    else
        f.error = r.error().display();
    f.pixels = vm.frame_buffer().pixels;
    f.width = vm.frame_buffer().width;
    f.height = vm.frame_buffer().height;
    f.lines = *out;
    return f;
}

// The font fixtures, in one folder per test process (the cases may run in
// parallel processes), removed when the process ends.
struct FontFixtures {
    // The random suffix gives each test process its own folder, so parallel processes neither
    // share nor delete each other's fixtures.
    std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                ("orlith_interp_gui_fonts_" + std::to_string(std::random_device{}()));
    FontFixtures() {
        std::filesystem::create_directories(dir);
        // A 760-byte file made of one repeated byte. The LoadedFonts case expects it to load as a
        // font and to get the id right after the TrueType one.
        std::ofstream(dir / "table.bin", std::ios::binary) << std::string(760, '\x5A');
        // A text glyph file with a single 8 x 8 glyph drawn with '#' and '.' rows. It is loaded as
        // the third font in the loading tests.
        std::ofstream(dir / "glyphs.txt") << "GLYPH 65\n########\n#......#\n#......#\n########\n"
                                             "#......#\n#......#\n#......#\n########\nENDCHAR\n";
        // A real TrueType file cut short: its tables point past the end.
        std::ifstream real("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", std::ios::binary);
        // Only the first 4096 bytes are copied, so the written file is cut short and expected to
        // fail to load with -1. If the system font cannot be read, the buffer keeps its zero bytes
        // and is written anyway.
        std::string head(4096, '\0');
        real.read(head.data(), static_cast<std::streamsize>(head.size()));
        std::ofstream(dir / "short.ttf", std::ios::binary) << head;
    }
    // Removal takes an error_code so that it cannot throw from a static destructor while the
    // process exits.
    ~FontFixtures() {
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }
};

// The function-local static builds the fixtures once, on first use, and destroys them at process
// exit. generic_string gives forward slashes, so the path can be pasted into the programs' string
// literals without backslash escapes.
std::string font_dir() {
    static const FontFixtures fixtures;
    return fixtures.dir.generic_string();
}

// The body holds newline-separated statements. The test indents each one into main and appends
// "return 7".
struct DrawCase {
    const char* name;
    std::string body;  // the statements of main, after a 64 x 48 window
};

// Lets gtest print a parameter by its name instead of dumping its bytes.
void PrintTo(const DrawCase& c, std::ostream* os) { *os << c.name; }

class BothEngines : public testing::TestWithParam<DrawCase> {};

// Builds one program per case and runs it on the machine, then on the interpreter; each engine
// resets the fonts first. The two runs must agree on result, printed lines, window size and every
// pixel.
TEST_P(BothEngines, DrawTheSameFrame) {
    const DrawCase& c = GetParam();
    std::string source = std::string(kColor) + "fn main() -> Int:\n    gui_init_window(64, 48)\n";
    std::string line;
    for (char ch : c.body) {
        if (ch == '\n') {
            source += "    " + line + "\n";
            line.clear();
        } else {
            line += ch;
        }
    }
    // Keeps a last statement that has no trailing newline.
    if (!line.empty()) source += "    " + line + "\n";
    source += "    return 7\n";
    const Frame vm = on_machine(source);
    const Frame in = on_interpreter(source);
    // Errors are asserted before the frames are compared, so a failed run stops here instead of
    // producing a pixel mismatch.
    ASSERT_EQ(vm.error, "");
    ASSERT_EQ(in.error, "");
    EXPECT_EQ(in.result, 7);
    EXPECT_EQ(in.result, vm.result);
    EXPECT_EQ(in.lines, vm.lines);
    EXPECT_EQ(in.width, vm.width);
    EXPECT_EQ(in.height, vm.height);
    ASSERT_EQ(in.pixels.size(), vm.pixels.size());
    std::size_t differing = 0;
    // Counts the mismatches instead of asserting per pixel, so a wrong frame gives one failure
    // rather than thousands.
    for (std::size_t i = 0; i < in.pixels.size(); ++i) differing += in.pixels[i] != vm.pixels[i];
    EXPECT_EQ(differing, 0u);
    // Something was drawn (or the case says why not).
    std::size_t drawn = 0;
    // A pixel left at 0 is treated as undrawn, since a new window starts with all zeros, as
    // PixelsAndColourRules expects.
    for (std::uint32_t p : in.pixels) drawn += p != 0;
    // A case whose body contains the words "nothing drawn" adds 1 here and so passes with a blank
    // frame.
    EXPECT_GT(drawn + (c.body.find("nothing drawn") != std::string::npos), 0u);
}

// Calling font_dir here creates the font fixtures while the cases are being built, before any
// program runs. The LoadedFonts case relies on tt >= 4, with the next two loads getting tt + 1 and
// tt + 2.
std::vector<DrawCase> draw_cases() {
    const std::string dir = font_dir();
    return {
        {"ClearAndPixels",
         "gui_clear(Color(10, 20, 30, 255))\ngui_draw_pixel(3, 2, Color(1, 2, 3, 4))\n"
         "gui_draw_pixel(64, 0, Color(9, 9, 9, 255))\ngui_draw_pixel(0, -1)\ngui_draw_pixel_rgb(5, 5, 300, "
         "-1, 7)\n"
         "gui_draw_pixel()"},
        {"ClearDefaultsAndRgb", "gui_clear()\ngui_clear_rgb(1, 2)"},
        {"ColourRules",
         "gui_draw_rect(0, 0, 10, 10, Color(300, -4, 10, 128))\ngui_draw_rect(10, 0, 10, 10)\n"
         "gui_draw_rect(20, 0, 10, 10, Tint(1, 2, 3, 0.5))\ngui_draw_rect(30, 0, 10, 10, 16777215)\n"
         "gui_draw_rect(40, 0, 10, 10, \"red\")\ngui_draw_rect_rgb(50, 0, 10, 10, 1, 2, 3.5)"},
        {"RectsClipped",
         "gui_draw_rect(-5, -5, 20, 20, Color(200, 0, 0, 255))\ngui_draw_rect(60, 40, 100, 100, Color(0, "
         "200, 0, 255))\n"
         "gui_draw_rect(10, 10, -3, 5, Color(0, 0, 200, 255))\ngui_draw_rect()"},
        {"Circles",
         "gui_draw_circle(10, 10, 8, Color(200, 0, 0, 255))\ngui_draw_circle_rgb(60, 40, 12, 0, 200, 0)\n"
         "gui_draw_circle_aa(30, 30, 9, Color(0, 0, 200, 128))\ngui_draw_circle_aa(-3, 47, "
         "6)\ngui_draw_circle(5, 5)"},
        {"Lines",
         "gui_draw_line(0, 0, 63, 47, Color(200, 0, 0, 255))\ngui_draw_line_rgb(63, 0, 0, 47, 0, 200, 0)\n"
         "gui_draw_line(-100, 20, 1000000000000000000, 21, Color(0, 0, 200, 255))\n"
         "gui_draw_line_aa(5, 40, 50, 5, 3, Color(20, 20, 20, 200))\ngui_draw_line_aa(5, 5, 50, 40)"},
        {"Capsules",
         "gui_draw_capsule_aa(5, 5, 40, 30, 4, Color(200, 100, 0, 255))\ngui_draw_capsule_aa(50, 5, 50, 40)\n"
         "gui_draw_capsule_aa(10, 40, 60, 44, 0, Color(0, 0, 0, 255))"},
        {"RoundedShapes",
         "gui_draw_rounded_rect(2, 2, 30, 20, 6, Color(30, 60, 90, 255))\n"
         "gui_draw_rounded_rect_outline(34, 2, 28, 20, 5, 2, Color(200, 0, 0, 255))\n"
         "gui_draw_rounded_rect_outline(2, 26, 28, 20, 8)\ngui_draw_rounded_rect(40, 30, 30, 30, 100)"},
        {"ShadowsAndGradients",
         "gui_clear(Color(255, 255, 255, 255))\ngui_draw_shadow(4, 4, 24, 16, 4, 6, Color(0, 0, 0, 100))\n"
         "gui_draw_shadow(30, 4, 20, 20, 10)\n"
         "gui_draw_gradient_rect(0, 26, 32, 22, Color(255, 0, 0, 255), Color(0, 0, 255, 255), false)\n"
         "gui_draw_gradient_rect(32, 26, 32, 22, Color(0, 255, 0, 255), Color(0, 0, 0, 0))\n"
         "gui_draw_gradient_rect(40, 0, 10, 10, Color(9, 9, 9, 255), Color(90, 90, 90, 255), 1)"},
        {"TextInEveryBuiltInFont",
         "gui_draw_text_font(\"Ag!\", 0, 0, 1, 0, Color(0, 0, 0, 255))\n"
         "gui_draw_text_font(\"Ag!\", 0, 12, 1, 1, Color(200, 0, 0, 255))\n"
         "gui_draw_text_font_rgb(\"Ag!\", 0, 22, 2, 2, 0, 150, 0)\n"
         "gui_draw_text_font(\"Ag!\", 32, 0, 1, 3, Color(0, 0, 200, 255))\n"
         "gui_draw_text_font(\"x\", 40, 30, 1, 99)\ngui_draw_text_font(\"é\xC3\", 40, 12)"},
        {"TextInTheActiveFont",
         "gui_draw_text(\"Hi\", 1, 1, 1, Color(0, 0, 0, 255))\ngui_set_font_size(30)\ngui_draw_text(\"Hi\", "
         "1, 14)\n"
         "gui_set_font(2)\ngui_draw_text_rgb(\"Hi\", 30, 1, 3, 10, 20, 30)\ngui_set_font_family(-5)\n"
         "gui_set_font_size(3)\ngui_draw_text(\"Hi\", 30, 30)\nprint(gui_get_font(), gui_get_font_size())"},
        {"LoadedFonts",
         "let tt = gui_load_font(\"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf\")\n"
         "let table = gui_load_font(\"" +
             dir +
             "/table.bin\")\n"
             "let glyphs = gui_load_font(\"" +
             dir +
             "/glyphs.txt\")\n"
             "print(tt >= 4, table == tt + 1, glyphs == tt + 2)\n"
             "print(gui_load_font(\"" +
             dir + "/none.ttf\"), gui_load_font(\"" + dir +
             "/short.ttf\"), gui_load_font(5))\n"
             "gui_draw_text_font(\"Ag\", 0, 0, 1, tt, Color(0, 0, 0, 255))\n"
             "gui_draw_text_font(\"AB\", 0, 24, 2, table, Color(200, 0, 0, 255))\n"
             "gui_draw_text_font(\"AB\", 32, 24, 2, glyphs, Color(0, 0, 200, 255))"},
        {"Boxes",
         "gui_draw_box(1, 1, 12, 10, 0, 0, Color(200, 0, 0, 255), Color(0, 0, 0, 255))\n"
         "gui_draw_box(15, 1, 12, 10, 0, 2, Color(200, 0, 0, 255), Color(0, 0, 0, 255))\n"
         "gui_draw_box(29, 1, 12, 10, 0, 2, Color(200, 0, 0, 255), Color(0, 0, 0, 0))\n"
         "gui_draw_box(43, 1, 12, 10, 4, 2, Color(0, 200, 0, 255), Color(0, 0, 0, 255))\n"
         "gui_draw_box(1, 20, 12, 10, 3, 0, Color(0, 0, 200, 255), Color(0, 0, 0, 255))\n"
         "gui_draw_box(58, 40, 20, 20, 0, 30, Color(9, 9, 9, 255), Color(250, 250, 0, "
         "255))\ngui_draw_box(20, 20, 5, 5)"},
        {"WidgetsIdleAndHovered",
         "print(ui_button(0, 0), ui_button(), ui_checkbox(0, 0, \"c\", true), ui_checkbox(0, 0, \"c\", 1))\n"
         "print(ui_slider_int(0, 0, 100, 20, 150), ui_slider_int(0, 0, 100, 20, -3), ui_slider_int(0, 0, "
         "100, 20, 5, 9, 1))\n"
         "print(ui_button_modern(0, 0), ui_button_modern(10, 10, 40, 20, 8, \"go\"))\n"
         "print(ui_button_styled(0, 0, 30, 12, 0, 1, Color(230, 100, 20, 255), Color(0, 0, 0, 255), "
         "Color(255, 255, 255, 255), \"s\"))\n"
         "print(ui_button_styled(34, 0, 30, 12, 4, 2, Color(20, 100, 230, 255), Color(0, 0, 0, 255), "
         "Color(255, 255, 255, 255), \"r\"))\n"
         "print(ui_toggle_switch(0, 14, true), ui_toggle_switch(10, 20))\n"
         "print(ui_switch_animated(0, 0, 50, 26, true, 0.5), ui_switch_animated(0, 30, 50, 8, false, 2))\n"
         "print(ui_slider_modern(4, 40, 50, 50), ui_slider_modern(0, 0), ui_slider_modern(4, 44, 50, 5, 10, "
         "10))\n"
         "print(ui_slider_styled(4, 30, 50, 30, 0, 100, Color(200, 0, 0, 255), Color(0, 0, 0, 255), "
         "Color(255, 255, 0, 255)))\n"
         "print(ui_slider_styled(4, 20, 50, 30, 100, 0))\n"
         "ui_card(2, 2, 30, 20, 6, 3, Color(255, 255, 255, 255), Color(0, 0, 0, 255))\nui_card(34, 2, 20, "
         "20, 4, 0)\n"
         "ui_badge(0, 24, \"OK\", Color(200, 0, 0, 255), Color(255, 255, 255, 255))\nui_badge(36, 24, "
         "\"é\")\n"
         "ui_panel(1, 2, 3)\nui_progress_bar(0, 0, 64, 48, 0.5)"},
        {"Layout",
         "print(ui_layout_get_x(), ui_layout_get_y())\nui_layout_advance(0, 0)\nprint(ui_layout_get_y())\n"
         "ui_layout_begin_row(5, 5, 4)\nui_layout_advance(20, 99)\nprint(ui_layout_get_x(), "
         "ui_layout_get_y())\n"
         "ui_layout_begin_column(5, 5, 4)\nui_layout_advance(20, 99)\nprint(ui_layout_get_x(), "
         "ui_layout_get_y())\n"
         "ui_layout_begin_column()\nui_layout_advance(9223372036854775807, "
         "9223372036854775807)\nui_layout_end(1)\n"
         "print(ui_layout_get_x(), ui_layout_get_y())\ngui_draw_pixel(0, 0, Color(1, 1, 1, 1))"},
        {"WindowAndInput",
         "print(gui_window_should_close(), gui_get_window_width(), gui_get_window_height(), gui_get_fps())\n"
         "print(gui_get_mouse_x(), gui_get_mouse_y(), gui_get_mouse_wheel(), gui_is_key_down(65))\n"
         "print(gui_is_key_pressed(), gui_is_mouse_button_down(9), gui_is_mouse_clicked())\n"
         "gui_set_window_title(\"t\")\ngui_poll_events()\ngui_end_frame()\ngui_close_window()\n"
         "print(gui_window_should_close(), gui_init_window(0, -5), gui_get_window_width())\n"
         "print(gui_init_window(9223372036854775807, 2), gui_get_window_width())\ngui_clear(Color(1, 2, 3, "
         "4))"},
    };
}

// Each test is named after its case, so the names must stay valid gtest identifiers: letters and
// digits only.
INSTANTIATE_TEST_SUITE_P(Programs, BothEngines, testing::ValuesIn(draw_cases()),
                         [](const testing::TestParamInfo<DrawCase>& info) {
                             return std::string(info.param.name);
                         });

// Walks every built-in whose name starts with gui_ or ui_ and checks that the interpreter has a
// handler in that built-in's slot. The counts of 47 and 19 pin the two sets, so adding or removing
// one means updating them.
TEST(InterpreterGui, EveryWindowAndWidgetBuiltInIsThere) {
    std::size_t gui = 0, ui = 0;
    for (const builtins::BuiltinInfo& info : builtins::kAll) {
        const bool is_gui = info.name.starts_with("gui_"), is_ui = info.name.starts_with("ui_");
        if (!is_gui && !is_ui) continue;
        (is_gui ? gui : ui) += 1;
        // builtins::index maps the shared handler to its slot in the interpreter's table. A null
        // entry names the missing built-in in the failure message.
        EXPECT_NE(interpreter::builtin_table()[builtins::index(info.handler)], nullptr) << info.name;
    }
    EXPECT_EQ(gui, 47u);
    EXPECT_EQ(ui, 19u);
}

// Runs `body` (statements of main) on a fresh interpreter; the window stays readable.
struct Headless {
    // The interpreter is kept alive after the run so that tests can read its window and layout
    // state.
    Interpreter in;
    std::shared_ptr<std::vector<std::string>> out = std::make_shared<std::vector<std::string>>();
    // `items` are top-level items placed before main.
    explicit Headless(const std::string& body, const std::string& items = "") {
        reset_fonts();
        in.with_output_sink(out);
        std::string source = std::string(kColor) + items + "fn main() -> Int:\n";
        std::size_t start = 0;
        // Splits on newlines and indents each piece. For "a\n", the first pass takes "a" and sets
        // start to 2, past the size, so no empty statement is added.
        while (start < body.size()) {
            std::size_t end = body.find('\n', start);
            if (end == std::string::npos) end = body.size();
            source += "    " + body.substr(start, end - start) + "\n";
            start = end + 1;
        }
        source += "    return 0\n";
        auto r = in.interpret(parse(source));
        EXPECT_TRUE(r) << r.error().to_string();
    }
    // Pixels are row-major, at y * width + x. vector::at throws std::out_of_range for indices
    // beyond the buffer, for example when reading before gui_init_window or past the last pixel.
    std::uint32_t at(std::int64_t x, std::int64_t y) const {
        return in.window().pixels.at(static_cast<std::size_t>(y * in.window().width + x));
    }
};

TEST(InterpreterGui, PixelsAndColourRules) {
    Headless r(
        "gui_init_window(10, 5)\ngui_draw_pixel(3, 2, Color(1, 2, 3, 255))\ngui_draw_pixel(10, 0, Color(9, "
        "9, 9, 9))\n"
        "gui_draw_pixel(0, -1, Color(9, 9, 9, 9))");
    // The window is 10 x 5, so (3, 2) lands at index 2 * 10 + 3 = 23. Packing puts alpha in the
    // top byte, then red, green and blue. The pixels at x = 10 (the width) and y = -1 are dropped,
    // leaving the rest zero.
    std::vector<std::uint32_t> expected(50, 0);
    expected[23] = 0xFF010203;
    EXPECT_EQ(r.in.window().pixels, expected);

    Headless c(
        "gui_init_window(4, 1)\ngui_draw_rect(0, 0, 1, 1, Color(300, -4, 10, 128))\ngui_draw_rect(1, 0, 1, "
        "1)\n"
        "gui_draw_rect(2, 0, 1, 1, Tint(1, 2, 3, 0.5))\ngui_clear_rgb(1, 2, 3)");
    // gui_clear_rgb with three components runs after the rectangles and overwrites them with an
    // opaque colour.
    EXPECT_EQ(c.at(0, 0), 0xFF010203u);  // cleared last
    Headless d(
        "gui_init_window(4, 1)\ngui_draw_rect(0, 0, 1, 1, Color(300, -4, 10, 128))\ngui_draw_rect(1, 0, 1, "
        "1)\n"
        "gui_draw_rect(2, 0, 1, 1, Tint(1, 2, 3, 0.5))");
    // Components are clamped to 0..255: red 300 becomes FF, green -4 becomes 00, blue stays 0A,
    // and alpha 128 becomes 80.
    EXPECT_EQ(d.at(0, 0), 0x80FF000Au);
    // A rectangle without a colour argument is opaque black.
    EXPECT_EQ(d.at(1, 0), 0xFF000000u);
    // The Tint with a Float fourth field still yields the fully opaque 0xFF010203 here.
    EXPECT_EQ(d.at(2, 0), 0xFF010203u);
}

TEST(InterpreterGui, WindowLifecycleAndTiming) {
    Headless r(
        "print(gui_window_should_close(), gui_get_delta_time(), gui_get_fps())\nprint(gui_init_window(0, "
        "-5))\n"
        "print(gui_window_should_close(), gui_get_window_width(), gui_get_window_height())\n"
        "gui_draw_rect(0, 0, 5, 5, Color(1, 1, 1, 255))\n"
        "print(gui_init_window(4294967296, 4294967296), gui_init_window(9223372036854775807, "
        "9223372036854775807))\n"
        "gui_close_window()\nprint(gui_window_should_close())");
    // Before any window, should_close is true and the delta time is 1/60 of a second at 60 fps.
    // Requesting 0 x -5 succeeds with a 1 x 1 window. Both oversized requests return 0.
    EXPECT_EQ(*r.out, (std::vector<std::string>{"true 0.0166667 60", "1", "false 1 1", "0 0", "true"}));
    // The failed sizes kept the 1 x 1 window and its pixel.
    EXPECT_EQ(r.in.window().pixels, std::vector<std::uint32_t>{0xFF010101});
    EXPECT_FALSE(r.in.window().window_open);

    // Called with no size, gui_init_window returns 1 and creates a 480000-pixel window.
    // gui_begin_frame then raises frame_count to 1.
    Headless fresh("print(gui_init_window())\ngui_begin_frame()\nprint(gui_get_fps())");
    EXPECT_EQ(fresh.in.window().pixels.size(), 480000u);
    EXPECT_EQ(*fresh.out, (std::vector<std::string>{"1", "60"}));
    EXPECT_EQ(fresh.in.window().frame_count, 1);

    // Drawing, clearing and widgets called before gui_init_window leave the buffer empty without
    // making the run fail.
    Headless before(
        "gui_draw_rect(0, 0, 5, 5, Color(1, 1, 1, 255))\ngui_clear(Color(1, 1, 1, 255))\nui_card(0, 0, 9, "
        "9)");
    EXPECT_TRUE(before.in.window().pixels.empty());
}

// With a 6 x 5 box and a border of 2, the interior is 6 - 2 * 2 = 2 pixels wide and 5 - 2 * 2 = 1
// high, at x 2..3 and y 2. Everything else in the box is ring, and the 8 x 7 window outside it
// stays zero.
TEST(InterpreterGui, BoxRingsStayInsideTheBox) {
    Headless r(
        "gui_init_window(8, 7)\ngui_draw_box(0, 0, 6, 5, 0, 2, Color(0, 0, 9, 255), Color(255, 0, 0, 255))");
    const std::uint32_t fill = 0xFF000009, ring = 0xFFFF0000;
    for (std::int64_t y = 0; y < 7; ++y) {
        for (std::int64_t x = 0; x < 8; ++x) {
            const bool inside = x < 6 && y < 5;
            const bool interior = x >= 2 && x <= 3 && y == 2;
            EXPECT_EQ(r.at(x, y), !inside ? 0u : interior ? fill : ring) << x << "," << y;
        }
    }
    // With a fully transparent border colour, the fill reaches the box's corner, and the pixel
    // just right of the box stays untouched.
    Headless clear_border(
        "gui_init_window(8, 7)\ngui_draw_box(0, 0, 6, 5, 0, 2, Color(0, 0, 9, 255), Color(255, 0, 0, 0))");
    EXPECT_EQ(clear_border.at(0, 0), fill);
    EXPECT_EQ(clear_border.at(6, 0), 0u);
}

TEST(InterpreterGui, WidgetPixels) {
    // The slider's fill is 70 of 140 pixels; the track beyond the knob is grey.
    Headless s("gui_init_window(160, 30)\nprint(ui_slider_modern(0, 10, 140, 50, 0, 100))");
    EXPECT_EQ(*s.out, std::vector<std::string>{"50"});
    EXPECT_EQ(s.at(40, 14), 0xFF06B6D4u);
    EXPECT_EQ(s.at(90, 14), 0xFF334155u);
    EXPECT_EQ(s.at(70, 14), 0xFF06B6D4u);  // the knob's centre dot
    // When min equals max, no fill is drawn. With min above max, the slider returns 0 and draws no
    // fill either.
    Headless equal("gui_init_window(160, 30)\nprint(ui_slider_modern(0, 10, 140, 50, 50, 50))");
    EXPECT_EQ(equal.at(40, 14), 0xFF334155u);
    Headless reversed("gui_init_window(160, 30)\nprint(ui_slider_modern(0, 10, 140, 50, 100, 0))");
    EXPECT_EQ(*reversed.out, std::vector<std::string>{"0"});
    EXPECT_EQ(reversed.at(40, 14), 0xFF334155u);

    // The animated switch halfway: the track's mixed colour, the knob at x + 25.
    Headless w("gui_init_window(60, 30)\nprint(ui_switch_animated(0, 0, 50, 26, false, 0.5))");
    EXPECT_EQ(*w.out, std::vector<std::string>{"false"});
    EXPECT_EQ(w.at(3, 13), 0xFF2C8775u);
    EXPECT_EQ(w.at(25, 13), 0xFFFFFFFFu);

    // Badge widths count bytes: "OK" and the two-byte "é" make the same pill.
    auto right_edge = [](const Headless& r) {
        std::int64_t last = -1;
        for (std::int64_t x = 0; x < r.in.window().width; ++x) {
            if (r.at(x, 11) != 0) last = x;
        }
        return last;
    };
    Headless ok("gui_init_window(60, 30)\nui_badge(0, 0, \"OK\", Color(200, 0, 0, 255), Color(0, 0, 0, 0))");
    Headless e("gui_init_window(60, 30)\nui_badge(0, 0, \"é\", Color(200, 0, 0, 255), Color(0, 0, 0, 0))");
    // Both pills end at x = 31 because "OK" and the UTF-8 "é" are each two bytes long.
    EXPECT_EQ(right_edge(ok), 31);
    EXPECT_EQ(right_edge(e), 31);
}

TEST(InterpreterGui, LayoutCursor) {
    Headless r(
        "ui_layout_begin_row(5, 5, 4)\nui_layout_advance(20, 99)\nprint(ui_layout_get_x(), "
        "ui_layout_get_y())\n"
        "ui_layout_begin_column(5, 5, 4)\nui_layout_advance(20, 99)\nprint(ui_layout_get_x(), "
        "ui_layout_get_y())");
    // In the row, x advances by width plus spacing: 5 + 20 + 4 = 29, while y stays 5. In the
    // column, y advances by height plus spacing: 5 + 99 + 4 = 108, while x stays 5.
    EXPECT_EQ(*r.out, (std::vector<std::string>{"29 5", "5 108"}));
    // On a fresh interpreter, advancing by nothing still moves the cursor's y from 0 to 10 and
    // leaves x at 0. layout_y holds the same value.
    Headless fresh("ui_layout_advance(0, 0)\nprint(ui_layout_get_x(), ui_layout_get_y())");
    EXPECT_EQ(*fresh.out, std::vector<std::string>{"0 10"});
    EXPECT_EQ(fresh.in.window().layout_y, 10);
}

TEST(InterpreterGui, LoadingFonts) {
    const std::string dir = font_dir();
    Headless r(
        "let tt = gui_load_font(\"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf\")\n"
        "print(tt >= 4, gui_load_font(\"" +
        dir + "/table.bin\") == tt + 1, gui_load_font(\"" + dir +
        "/glyphs.txt\") == tt + 2)\n"
        "print(gui_load_font(\"" +
        dir + "/none.ttf\"), gui_load_font(\"" + dir +
        "/short.ttf\"), gui_load_font(\"\"), gui_load_font())");
    // A missing file, the truncated TrueType file, an empty path and a call with no argument each
    // return -1.
    EXPECT_EQ(*r.out, (std::vector<std::string>{"true true true", "-1 -1 -1 -1"}));
}

TEST(InterpreterGui, FontSettingsAreSharedWithTheMachine) {
    // The interpreter sets an oversized font size and a negative family. A separate VM then reads
    // both back through one return value of size * 10 + family, which must equal 1440.
    Headless r("gui_set_font_size(200)\ngui_set_font_family(-2)");
    vm_builtins::register_all();
    auto read = Compiler().compile_program(
        parse("fn main() -> Int:\n    return gui_get_font_size() * 10 + gui_get_font()\n"));
    ASSERT_TRUE(read);
    OrlithVM vm;
    EXPECT_EQ(vm.execute(read.value()).value(), 1440);

    // A VM sets size 3 and font 2. The interpreter then reads "6 2", so the size it sees was
    // raised to 6. gui_set_font_size with no argument then sets 18.
    auto write = Compiler().compile_program(
        parse("fn main() -> Int:\n    gui_set_font_size(3)\n    gui_set_font(2)\n    return 0\n"));
    ASSERT_TRUE(write);
    OrlithVM writer;
    ASSERT_TRUE(writer.execute(write.value()));
    auto out = std::make_shared<std::vector<std::string>>();
    Interpreter in;
    in.with_output_sink(out);
    ASSERT_TRUE(
        in.interpret(parse("print(gui_get_font_size(), gui_get_font_family())\ngui_set_font_size()\n"
                           "print(gui_get_font_size())\n")));
    EXPECT_EQ(*out, (std::vector<std::string>{"6 2", "18"}));

    // A font change made on an interpreter thread is seen by its spawner.
    Headless threaded(
        "print(thread_join(thread_spawn(\"change\", 3)), gui_get_font(), gui_get_font_size())",
        "fn change(id: Int) -> Int:\n    gui_set_font(id)\n    gui_set_font_size(40)\n    return 1\n");
    EXPECT_EQ(*threaded.out, std::vector<std::string>{"1 3 40"});
    // Restores the defaults so that later tests in this process do not inherit size 40 and font 3.
    reset_fonts();
}

}  // namespace
}  // namespace orlith::test
