// The embedded default TrueType font (DejaVu Sans, third_party/fonts), the
// same bytes wherever the program needs a font file of its own: font 0 of
// the text drawing, a font written beside native builds, the installer.
#pragma once

#include <cstdint>
#include <span>

namespace orlith::gui {

std::span<const std::uint8_t> default_font_data();

}  // namespace orlith::gui
