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

// Called once at start-up (init_process): has the allocator keep the blocks
// a program frees for its next ones instead of handing their pages back to
// the system at once. The engines free a value's block as soon as the last
// reference goes, so a loop that makes and drops a 100 KB text every round
// would otherwise give the pages back and take them again (a system call
// and a page fault per 4 KiB) every round. Memory a program no longer uses
// still goes back to the system, once more than 512 KiB of it lies free.
void keep_freed_blocks();

}  // namespace orlith::platform
