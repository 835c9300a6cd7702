#include "native/runtime_text.h"

#include <initializer_list>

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
    }
    return {};
}

}  // namespace orlith::native
