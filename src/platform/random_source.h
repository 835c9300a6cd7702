// Bytes from the system's random source, for secrets a process draws once
// (the key of its text hashes).
#pragma once

#include <cstddef>

namespace orlith::platform {

// Fills `size` bytes at `out` from the system's random source; false when
// the system gives none (the bytes are then unspecified).
bool system_random(void* out, std::size_t size) noexcept;

}  // namespace orlith::platform
