#include "platform/memory.h"

namespace orlith::platform {

// Large pages on Windows need a privilege ordinary users lack; nothing to ask.
void prefer_large_pages(void*, std::size_t) {}

// The Windows heap's thresholds for giving freed pages back are read from
// the executable's load configuration when the process starts; nothing can
// be set once it runs.
void keep_freed_blocks() {}

}  // namespace orlith::platform
