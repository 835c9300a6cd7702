// The ustar header block: field offsets and sizes shared by the writer and
// the reader.
#pragma once

#include <cstddef>

namespace orlith::tar::header {

inline constexpr std::size_t kBlock = 512;

struct Field {
    std::size_t offset, size;
};
inline constexpr Field kName{0, 100};
inline constexpr Field kMode{100, 8};
inline constexpr Field kUid{108, 8};
inline constexpr Field kGid{116, 8};
inline constexpr Field kSize{124, 12};
inline constexpr Field kMtime{136, 12};
inline constexpr Field kChecksum{148, 8};
inline constexpr std::size_t kTypeFlag = 156;
inline constexpr Field kMagic{257, 6};
inline constexpr Field kVersion{263, 2};
inline constexpr Field kPrefix{345, 155};

// Bytes of padding that bring `size` up to a whole number of blocks.
inline constexpr std::size_t padding(std::size_t size) { return (kBlock - size % kBlock) % kBlock; }

}  // namespace orlith::tar::header
