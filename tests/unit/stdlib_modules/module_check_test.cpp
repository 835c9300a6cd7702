/*
 * Checks each standard module by loading it through the loader and then running the TypeChecker on
 * it. The test then compares a text description of every declaration against the shapes from
 * graphical_modules and all_modules. load_and_check reduces a load or a check to either "ok" or
 * the first error text. describe turns a parsed item into the "kind name: type" string that the
 * shape lists use, reading each type from a checker that has already checked the program.
 * CheckedProgramTest writes a main.ol source through the fixture's write and checks it with a
 * fresh checker. The remaining tests cover combined includes, duplicate-declaration errors and
 * typical user programs.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "loader/loader.h"
#include "module_support.h"
#include "semantics/type_checker.h"

using namespace orlith;
using namespace stdlib_modules_test;

namespace {

// "ok" or the first load or type error.
std::string load_and_check(const fs::path& entry, TypeChecker& checker) {
    // On a load failure the error is returned directly as the result string. A type-check failure
    // instead goes through to_string, so both kinds of failure end up as plain text next to "ok".
    auto program = loader::load_program(entry);
    if (!program) return program.error();
    auto checked = checker.check_program(*program);
    return checked ? "ok" : checked.error().to_string();
}

// Structs are looked up as functions, so a struct is described by its constructor type, for
// example "struct Point: fn(Int, Int) -> Point". A missing signature gives "<not registered>"
// rather than failing here, which makes it show up as a readable element mismatch in the vector
// comparison.
std::string describe(const Item& item, const TypeChecker& checker) {
    auto type_of_function = [&](const std::string& name) {
        const FunctionSignature* sig = checker.function(name);
        return sig ? sig->function_type().to_string() : std::string("<not registered>");
    };
    if (const auto* fn = item.as<FunctionDecl>()) return "fn " + fn->name + ": " + type_of_function(fn->name);
    if (const auto* st = item.as<StructDecl>())
        return "struct " + st->name + ": " + type_of_function(st->name);
    if (const auto* inc = item.as<IncludeDecl>()) return "include " + inc->path;
    // Among statements, only let bindings are described, with the type the checker recorded after
    // checking. Any other item becomes "<other item>", which no expected list contains, so an
    // extra top-level statement in a module fails the comparison.
    if (const auto* stmt = item.as<Stmt>()) {
        if (const auto* let = stmt->as<LetStmt>()) {
            const auto type = checker.lookup_variable(let->name);
            return "let " + let->name + ": " + (type ? type->to_string() : "<not defined>");
        }
    }
    return "<other item>";
}

class CheckedProgramTest : public ModuleProgramTest {
protected:
    std::string check_source(std::string_view source) {
        // A new checker for every call keeps declarations from an earlier source out of this one,
        // where they would otherwise be reported as duplicates.
        TypeChecker checker;
        return load_and_check(write("main.ol", source), checker);
    }
};

// Each module is loaded as an entry point and checked; its declarations, in
// text order, must have exactly the promised types.
TEST(Modules, DeclareTheirFunctionsStructsAndConstantsWithTheirTypes) {
    for (const ModuleShape& m : all_modules()) {
        SCOPED_TRACE(m.name);
        // The module's text is parsed on its own so that the items are only this module's
        // declarations and not those of modules it includes; the checker below, loaded from the
        // entry point, still knows the types of everything.
        const Program own = parse(m.name, module_text(m.name));
        TypeChecker checker;
        // ASSERT_EQ returns from the whole test, so a module that fails to load or check stops the
        // loop and no later module is compared.
        ASSERT_EQ(load_and_check(std::string("std:") + m.name, checker), "ok");
        std::vector<std::string> items;
        for (const Item& item : own.items) items.push_back(describe(item, checker));
        EXPECT_EQ(items, m.items);
    }
}

// Every alias of a graphical module reaches the same text, as an entry point
// ("std:" form) and as a bare include.
TEST_F(CheckedProgramTest, GraphicalModulesAnswerToEveryAlias) {
    // The module is parsed once and its items are reused for each alias, since every alias is
    // expected to reach the same text.
    for (const ModuleShape& m : graphical_modules()) {
        const Program own = parse(m.name, module_text(m.name));
        for (const std::string& alias : m.aliases) {
            SCOPED_TRACE(alias);
            TypeChecker checker;
            ASSERT_EQ(load_and_check(std::string("std:") + alias, checker), "ok");
            std::vector<std::string> items;
            for (const Item& item : own.items) items.push_back(describe(item, checker));
            EXPECT_EQ(items, m.items);
            // The bare form has no "std:" prefix; it is checked as a user include from main.ol.
            EXPECT_EQ(check_source("include \"" + alias + "\"\n"), "ok");
        }
    }
}

TEST_F(CheckedProgramTest, GraphicalModulesCheckTogetherAndShareOneColor) {
    // ui and icons both include std:gui, which is also included directly here. An "ok" result
    // shows that reaching gui through several paths declares Color only once.
    EXPECT_EQ(check_source("include \"std:ui\"\ninclude \"std:gui\"\ninclude \"std:icons\"\n"
                           "include \"std:animation\"\ninclude \"std:hw\"\ninclude \"std:audio\"\n"
                           "include \"std:game\"\n"),
              "ok");
}

// In contrast to the shared include above, a user struct named Color next to gui's must be
// reported as a duplicate.
TEST_F(CheckedProgramTest, AUserColorBesideGuiIsADuplicateStruct) {
    const std::string result =
        check_source("include \"std:gui\"\nstruct Color:\n    r: Int\n    g: Int\n    b: Int\n    a: Int\n");
    // Only the message prefix is matched, because the location after "at" depends on the written
    // paths; the full result is printed on failure.
    EXPECT_NE(result.find("Duplicate struct declaration 'Color'; previously declared at "), std::string::npos)
        << result;
}

TEST_F(CheckedProgramTest, EveryModuleLoadsThroughAStdIncludeAndChecks) {
    for (const ModuleShape& m : all_modules()) {
        EXPECT_EQ(check_source(std::string("include \"std:") + m.name + "\"\n"), "ok") << m.name;
    }
}

TEST_F(CheckedProgramTest, ModulesWithoutClashingNamesCheckTogether) {
    // io/json share get_int and os/time share sleep_ms, so each program takes one of each pair.
    EXPECT_EQ(check_source("include \"std:io\"\ninclude \"std:string\"\ninclude \"std:math\"\n"
                           "include \"std:test\"\ninclude \"std:sys\"\ninclude \"std:os\"\n"
                           "include \"std:fs\"\ninclude \"std:thread\"\ninclude \"std:net\"\n"),
              "ok");
    // The second program takes json and time, the other half of each clashing pair, and also
    // reaches its modules through bare names instead of the std: form.
    EXPECT_EQ(check_source("include \"json\"\ninclude \"time\"\ninclude \"str\"\ninclude \"assert\"\n"
                           "include \"system\"\ninclude \"file\"\ninclude \"threads\"\n"
                           "include \"network\"\n"),
              "ok");
}

TEST_F(CheckedProgramTest, IncludingClashingModulesIsADuplicateFunction) {
    struct Case {
        const char* first;
        const char* second;
        const char* name;
    };
    // Each clashing pair is included together, and the error must name the shared function.
    for (const Case& c : {Case{"io", "json", "get_int"}, Case{"os", "time", "sleep_ms"}}) {
        const std::string result =
            check_source(std::string("include \"std:") + c.first + "\"\ninclude \"std:" + c.second + "\"\n");
        EXPECT_NE(result.find(std::string("Duplicate function declaration '") + c.name +
                              "'; previously declared at "),
                  std::string::npos)
            << result;
    }
}

// Typical uses, including the method forms the structs are meant for.
TEST_F(CheckedProgramTest, UserProgramsCallTheModulesAsDocumented) {
    struct Case {
        const char* what;
        const char* source;
    };
    // These sources are only loaded and type-checked, never run, so calls such as tcp_connect and
    // exit have no effect. They exercise method calls such as c.send_int and client.recv and field
    // reads such as r.x, c.a and page.status_code on the module structs.
    const std::vector<Case> cases = {
        {"string and math",
         "include \"std:string\"\ninclude \"std:math\"\n"
         "let s: String = int_to_str(pow_int(2, 10)) + repeat_str(\"a\", 3)\n"
         "let parts: [String] = split_str(trim_str(s), \",\")\n"
         "let f: Float = floor(PI * E) + abs_float(-1.5)\n"
         "let b: Bool = is_odd(clamp_int(sign_int(-3), 0, 5))\n"},
        {"test and sys",
         "include \"std:test\"\ninclude \"std:sys\"\n"
         "assert_eq_string(VERSION, \"1.0.0\", \"version\")\nassert_eq_bool(true, true, \"b\")\ninfo()\n"},
        {"os and fs",
         "include \"std:os\"\n"
         "if is_linux() or is_windows():\n    let ok: Bool = write_file(\"x\" + PATH_SEP + \"y\", LINE_SEP)\n"
         "let args: [String] = get_args()\nexit(0)\n"},
        {"threads and channels",
         "include \"std:thread\"\n"
         "fn worker(n: Int) -> Int:\n    return n * 2\n"
         "let t = spawn(\"worker\", 21)\nlet c = new_channel()\n"
         "let sent: Bool = c.send_int(1)\nlet got: Int = c.recv_int()\nc.close()\n"
         "let result: Int = t.join()\n"},
        {"net methods",
         "include \"std:net\"\n"
         "let client = tcp_connect(\"127.0.0.1\", 8080)\nlet n: Int = client.send(\"hi\")\n"
         "let reply: String = client.recv(64)\nclient.close()\n"
         "let server = tcp_listen(8080)\nlet peer: TcpClient = server.accept()\nserver.close()\n"
         "let udp = udp_bind(9000)\nlet packet: (String, String, Int) = udp.recv_from(512)\n"
         "let sent: Int = udp.send_to(\"127.0.0.1\", 9001, packet.0)\n"
         "let page: HttpResponse = http_get(url_encode(\"a b\"))\nlet code: Int = page.status_code\n"},
        {"json",
         "include \"std:json\"\n"
         "let raw = \"{}\"\nif is_valid(raw) and get_type(raw, \"k\") == \"number\":\n"
         "    let total: Float = to_float(get_int(raw, \"k\")) + get_float(raw, \"f\")\n"
         "    let text: String = stringify_float(total) + stringify_bool(get_bool(raw, \"b\"))\n"},
        {"io and time",
         "include \"std:io\"\ninclude \"std:time\"\n"
         "let name: String = read_line(\"name? \")\nlet n: Int = read_int(\"n? \") + get_int()\n"
         "sleep(now_ms() - ticks_ms())\n"},
        {"gui and animation",
         "include \"graphics\"\ninclude \"anim\"\n"
         "let c: Color = lerp_color(color_red(), color_rgba(0, 0, 255, 128), ease_out_bounce(0.4))\n"
         "let r: Rect = rect_new(1, 2, 3, 4)\nlet p: Point = point_new(r.x, c.a)\ngui_use_font_mono()\n"
         "gui_set_size(FONT_BOLD + gui_get_size())\nlet clicked: Bool = gui_is_clicked()\n"},
        {"hw, audio and game",
         "include \"hardware\"\ninclude \"sound\"\ninclude \"input\"\n"
         "vga_write_cell(0, 0, KEY_A, vga_color(COLOR_WHITE, COLOR_BLUE))\npoke64(VGA_BUFFER, peek32(0))\n"
         "if serial_is_transmit_empty():\n    serial_write_byte(KEY_ENTER)\nplay_tone(440, MOUSE_LEFT)\n"},
        {"ui and icons",
         "include \"widgets\"\ninclude \"solar\"\n"
         "let tab: Int = ui_bottom_navbar(0, \"Home\", Icons_home, \"Find\", Icons_search, \"Me\", \"user\", \"Set\", \"settings\")\n"
         "icon_solar_heart(0, 0, 24, ui_theme_primary())\nlet typed: String = ui_text_field(0, 0, 90, 40, \"Name\", \"\", true)\n"
         "let duo: Color = icon_duo_color(color_white())\nicon_solar_styled(\"like\", 0, 0, 16, duo, SOLAR_BROKEN)\n"},
    };
    // EXPECT keeps going after a failure, so every case is reported, each labeled with its
    // description.
    for (const Case& c : cases) EXPECT_EQ(check_source(c.source), "ok") << c.what;
}

}  // namespace
