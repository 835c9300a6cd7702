// Writes the runtime texts, exactly as orlith embeds them, into a folder for
// the C harnesses to include.
#include <cstdio>
#include <fstream>
#include <string>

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
        {"hosted_runtime.h", RuntimeText::Hosted},
        {"freestanding_runtime.h", RuntimeText::Freestanding},
        {"gui_runtime.h", RuntimeText::Gui},
        {"stb_truetype.h", RuntimeText::StbTruetype},
    };
    for (const auto& out : outputs) {
        std::ofstream file(std::string(argv[1]) + "/" + out.file, std::ios::binary);
        file << orlith::native::runtime_text(out.text);
        if (!file) {
            std::fprintf(stderr, "cannot write %s\n", out.file);
            return 1;
        }
    }
    return 0;
}
