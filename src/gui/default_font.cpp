#include "gui/default_font.h"

#include "stdlib/embedded_text.h"

namespace orlith::gui {

// Generated from third_party/fonts/DejaVuSans.ttf, byte for byte.
std::span<const stdlib::EmbeddedText> embedded_font_files();

std::span<const std::uint8_t> default_font_data() {
    const std::string_view bytes = embedded_font_files().front().text;
    return {reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()};
}

}  // namespace orlith::gui
