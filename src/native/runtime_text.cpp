/*
 * Assembles each runtime text by joining named embedded C sources from runtime_files in an order
 * fixed for that text. It also generates C array source for the 8x8 glyph tables and the Unicode
 * case tables from the compiler's own data. file and join look sources up by name, while
 * append_table, append_hex and append_code_table print numeric data as C initialisers. Order
 * matters, because a later source may use what an earlier one declares.
 */
#include "native/runtime_text.h"

#include <array>
#include <cstdint>
#include <initializer_list>

#include "gui/font8x8_tables.h"
#include "runtime/unicode.h"
#include "stdlib/embedded_text.h"

namespace orlith::native {

std::span<const stdlib::EmbeddedText> runtime_files();

namespace {

// Linear search by exact name; an unknown name yields an empty view, so join adds nothing for it.
std::string_view file(std::string_view name) {
    for (const stdlib::EmbeddedText& f : runtime_files()) {
        if (f.name == name) return f.text;
    }
    return {};
}

std::string join(std::initializer_list<std::string_view> names) {
    std::string out;
    for (std::string_view name : names) out += file(name);
    return out;
}

using GlyphTable = std::uint8_t[95][8];

// One table as a C array: a row of eight "0xNN" bytes per glyph.
void append_table(std::string& out, const char* name, const GlyphTable& glyphs) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    out += "static const uint8_t ";
    out += name;
    out += "[95][8] = {\n";
    for (const auto& glyph : glyphs) {
        out += "    {";
        for (int i = 0; i < 8; ++i) {
            if (i > 0) out += ", ";
            out += "0x";
            // Each byte prints as two upper-case hex digits, high nibble first, e.g. 0x3C as
            // "0x3C".
            out += kHex[glyph[i] >> 4];
            out += kHex[glyph[i] & 0xF];
        }
        out += "},\n";
    }
    out += "};\n\n";
}

std::string font_tables() {
    std::string out;
    append_table(out, "ol_font8x8_sans", gui::kFont8x8Sans);
    append_table(out, "ol_font8x8_serif", gui::kFont8x8Serif);
    append_table(out, "ol_font8x8_mono", gui::kFont8x8Mono);
    return out + "#define ol_font8x8 ol_font8x8_sans\n\n";
}

void append_hex(std::string& out, char32_t cp) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    out += "0x";
    // Prints the fewest digits, at most six, starting from the nibble at bit 20. Leading zero
    // nibbles are skipped, but the lowest nibble always prints, so 0x1F600 gives "0x1F600", 0x41
    // gives "0x41" and 0 gives "0x0".
    int shift = 20;
    while (shift > 0 && ((cp >> shift) & 0xF) == 0) shift -= 4;
    for (; shift >= 0; shift -= 4) out += kHex[(cp >> shift) & 0xF];
}

// One table of rows of code points as a C array of `width` columns.
template <typename Row, typename Columns>
void append_code_table(std::string& out, const char* name, std::size_t width, std::span<const Row> rows,
                       Columns columns) {
    out += "static const uint32_t ";
    out += name;
    out += "[][" + std::to_string(width) + "] = {\n";
    // Six rows share one output line; the counter resets after each sixth row, and a partly filled
    // last line still gets its newline before the closing brace.
    int on_line = 0;
    for (const Row& row : rows) {
        out += on_line == 0 ? "    {" : " {";
        bool first = true;
        for (char32_t cp : columns(row)) {
            if (!first) out += ", ";
            first = false;
            append_hex(out, cp);
        }
        out += "},";
        if (++on_line == 6) {
            out += "\n";
            on_line = 0;
        }
    }
    if (on_line != 0) out += "\n";
    out += "};\n\n";
}

// The case-mapping tables of the other engines, for hosted_text_case.
std::string case_tables() {
    const runtime::unicode::CaseTables tables = runtime::unicode::case_tables();
    using runtime::unicode::CodeRange;
    using runtime::unicode::FullCase;
    using runtime::unicode::SimpleCase;
    // Each lambda turns one row into the columns printed for it; the array size must equal the
    // width passed with that table: 2 for simple mappings and ranges, 4 for a full mapping's
    // source and three targets.
    const auto simple = [](const SimpleCase& r) { return std::array<char32_t, 2>{r.from, r.to}; };
    const auto full = [](const FullCase& r) { return std::array<char32_t, 4>{r.from, r.to[0], r.to[1], r.to[2]}; };
    const auto range = [](const CodeRange& r) { return std::array<char32_t, 2>{r.first, r.last}; };
    std::string out = "/* --- Unicode case tables (generated) --- */\n";
    append_code_table(out, "ol_case_upper_simple", 2, tables.upper_simple, simple);
    append_code_table(out, "ol_case_upper_full", 4, tables.upper_full, full);
    append_code_table(out, "ol_case_lower_simple", 2, tables.lower_simple, simple);
    append_code_table(out, "ol_case_lower_full", 4, tables.lower_full, full);
    append_code_table(out, "ol_case_cased", 2, tables.cased, range);
    append_code_table(out, "ol_case_ignorable", 2, tables.case_ignorable, range);
    return out;
}

}  // namespace

std::string runtime_text(RuntimeText which) {
    switch (which) {
        case RuntimeText::Hosted:
            // The case tables go before hosted_text_case, so their arrays are declared before it
            // uses them; hosted_core precedes portable_core, which needs ol_string_t and
            // ol_str_lit declared first.
            return join({"hosted_core", "portable_core", "byte_search", "hosted_system", "hosted_concurrency",
                         "hosted_hardware"}) +
                   case_tables() +
                   join({"hosted_text_case"});
        case RuntimeText::Freestanding:
            return join({"freestanding_base", "portable_core", "freestanding_values", "hardware", "freestanding_io"});
        case RuntimeText::Gui:
            return join({"gui", "gui_smooth"});
        case RuntimeText::StbTruetype:
            return join({"stb_truetype"});
        case RuntimeText::FontTables:
            return font_tables();
    }
    return {};
}

}  // namespace orlith::native
