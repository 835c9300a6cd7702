// Pelloc: a single-stream container of a 26-byte little-endian header and a
// payload that is either an LZ77-style compressed stream or the bytes stored
// as they are, with the Adler-32 of the uncompressed bytes. Everything works
// on whole buffers in memory; nothing touches files or keeps state.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "common/result.h"

namespace orlith::pelloc {

// Header layout: "plc", version, flags, method, uncompressed length (u64),
// payload length (u64), Adler-32 (u32).
inline constexpr std::size_t kHeaderSize = 26;
inline constexpr std::uint8_t kVersion = 1;
inline constexpr std::uint8_t kFlagCompressed = 1;
inline constexpr std::uint8_t kFlagChecksum = 2;
// The longest match one token of the stream can copy.
inline constexpr std::size_t kMaxMatch = 273;

// The largest uncompressed length a compressed payload may claim; the
// reader refuses more before producing anything.
inline constexpr std::uint64_t kMaxUncompressed = std::uint64_t{1} << 32;

// The complete container for `data`: compressed when the stream comes out
// strictly shorter than the data, else stored. Never fails.
std::string compress_plc(std::string_view data);

// The uncompressed bytes of a whole container, or the first fault found.
// The input is untrusted: nothing is reserved beyond what the payload can
// produce.
Result<std::string> decompress_plc(std::string_view container);

// True when `data` starts with the magic "plc"; nothing else is looked at.
bool is_pelloc_archive(std::string_view data);

}  // namespace orlith::pelloc
