// Process-wide set-up that differs between operating systems.
#pragma once

namespace orlith::platform {

// Called once at start-up: on POSIX a closed pipe must not kill the process
// (SIGPIPE is ignored, writes fail instead); on Windows the console speaks UTF-8
// and the standard streams are binary (no "\r\n" translation). Both then ask
// the allocator to keep freed blocks for reuse (keep_freed_blocks).
void init_process();

}  // namespace orlith::platform
