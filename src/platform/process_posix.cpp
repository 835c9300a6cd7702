/*
 * Ignores SIGPIPE so writes to a closed pipe fail instead, then calls keep_freed_blocks.
 */
#include <csignal>

#include "platform/memory.h"
#include "platform/process.h"

namespace orlith::platform {

void init_process() {
    std::signal(SIGPIPE, SIG_IGN);
    keep_freed_blocks();
}

}  // namespace orlith::platform
