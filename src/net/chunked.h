// Decoding of HTTP/1.1 chunked transfer encoding.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace orlith::net {

// A chunk-size line: hexadecimal digits of either case after an optional
// "+", white space around them ignored, and chunk extensions (from the first
// ";" on) ignored, as HTTP/1.1 tells a reader to do with those it does not
// know. Nothing for an empty size, any other character or a value past 64
// bits.
std::optional<std::uint64_t> parse_chunk_size(std::string_view line);

// Decodes a chunked body on its raw bytes, so a chunk boundary inside a
// multi-byte character stays intact. Reading stops at the zero-size chunk,
// at a size line that cannot be read or has no line end, and at the end of
// the input; a short last chunk is kept as far as it goes. The two bytes
// after each chunk's data are skipped without being checked. Trailers are
// never read.
std::string decode_chunked(std::string_view body);

}  // namespace orlith::net
