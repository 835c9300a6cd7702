// Writes the runtime texts, exactly as orlith embeds them, into a folder for
// the C harnesses to include, with the default font beside them.
#include <cstdio>
#include <fstream>
#include <string>

#include "gui/default_font.h"
#include "native/runtime_text.h"

int main(int argc, char** argv) {
    using orlith::native::RuntimeText;
    if (argc != 2) {
        std::fprintf(stderr, "usage: dump_runtime <folder>\n");
        return 2;
    }
    const struct {
        const char* file;
        RuntimeText text;
    } outputs[] = {
        {"hosted_runtime.h", RuntimeText::Hosted},  {"freestanding_runtime.h", RuntimeText::Freestanding},
        {"gui_runtime.h", RuntimeText::Gui},        {"stb_truetype.h", RuntimeText::StbTruetype},
        {"font_tables.h", RuntimeText::FontTables},
    };
    for (const auto& out : outputs) {
        std::ofstream file(std::string(argv[1]) + "/" + out.file, std::ios::binary);
        file << orlith::native::runtime_text(out.text);
        if (!file) {
            std::fprintf(stderr, "cannot write %s\n", out.file);
            return 1;
        }
    }
    // The default font, for the harness to place where the runtime looks first.
    const auto font = orlith::gui::default_font_data();
    std::ofstream file(std::string(argv[1]) + "/default_font.ttf", std::ios::binary);
    file.write(reinterpret_cast<const char*>(font.data()), static_cast<std::streamsize>(font.size()));
    return file ? 0 : 1;
}
