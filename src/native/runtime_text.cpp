#include "native/runtime_text.h"

#include <cstdint>
#include <initializer_list>

#include "gui/font8x8_tables.h"
#include "stdlib/embedded_text.h"

namespace orlith::native {

std::span<const stdlib::EmbeddedText> runtime_files();

namespace {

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

}  // namespace

std::string runtime_text(RuntimeText which) {
    switch (which) {
        case RuntimeText::Hosted:
            return join({"hosted_core", "hosted_system", "hosted_concurrency", "hardware"});
        case RuntimeText::Freestanding:
            return join({"freestanding_base", "hardware", "freestanding_io"});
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
