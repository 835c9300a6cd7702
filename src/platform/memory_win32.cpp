#include "platform/memory.h"

namespace orlith::platform {

// Large pages on Windows need a privilege ordinary users lack; nothing to ask.
void prefer_large_pages(void*, std::size_t) {}

}  // namespace orlith::platform
