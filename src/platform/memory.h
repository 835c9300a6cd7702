// Hints about how the process uses its memory.
#pragma once

#include <cstddef>

namespace orlith::platform {

// Asks the system to back a large buffer that is about to be filled with
// large pages, so that filling it costs a few hundred page faults instead of
// one per 4 KiB. Only a hint, given before the buffer is first written: what
// the buffer holds never changes, and where the system has no such pages
// nothing happens.
void prefer_large_pages(void* data, std::size_t size);

}  // namespace orlith::platform
