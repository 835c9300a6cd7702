// SHA-256 digests of byte buffers held in memory.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace orlith::checksum {

// The SHA-256 digest of `bytes` as 64 lower-case hexadecimal digits. Uses
// the processor's SHA instructions where it has them, else portable code.
std::string sha256_hex(std::string_view bytes);

// Each way of computing the digest on its own, so that tests can check both
// whatever processor runs them.
namespace sha256_engines {
std::string portable_hex(std::string_view bytes);
// nullopt when this processor has no SHA instructions.
std::optional<std::string> processor_hex(std::string_view bytes);
}  // namespace sha256_engines

}  // namespace orlith::checksum
