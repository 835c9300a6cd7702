// A minimal PNG writer for 32-bit 0xAARRGGBB frames: 8-bit RGBA, one IDAT of
// stored (uncompressed) deflate blocks. Any PNG reader can read it back.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace orlith::test {

std::string encode_png(std::span<const std::uint32_t> pixels, std::uint32_t width, std::uint32_t height);

}  // namespace orlith::test
