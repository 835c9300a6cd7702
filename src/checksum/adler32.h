// Adler-32 (sums A and B modulo 65521, value B * 65536 + A), the check value
// of compressed containers.
#pragma once

#include <cstdint>
#include <string_view>

namespace orlith::checksum {

// The Adler-32 of `bytes`; 1 for empty input.
std::uint32_t adler32(std::string_view bytes);

}  // namespace orlith::checksum
