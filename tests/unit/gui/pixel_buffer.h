// A small pixel buffer for exact-pixel tests.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "gui/draw.h"

namespace orlith::test {

struct Buffer {
    Buffer(std::uint64_t w, std::uint64_t h, std::uint32_t fill = 0) : width(w), height(h), px(w * h, fill) {}
    std::uint64_t width, height;
    std::vector<std::uint32_t> px;
    gui::Pixels pixels() { return px; }
    std::uint32_t at(std::uint64_t x, std::uint64_t y) const { return px[y * width + x]; }
    // One character per pixel: '.' for the fill `bg`, '#' for `fg`, '?' otherwise.
    std::string picture(std::uint32_t bg, std::uint32_t fg) const {
        std::string out;
        for (std::uint64_t y = 0; y < height; ++y) {
            for (std::uint64_t x = 0; x < width; ++x) out += at(x, y) == bg ? '.' : at(x, y) == fg ? '#' : '?';
            out += '\n';
        }
        return out;
    }
};

}  // namespace orlith::test
