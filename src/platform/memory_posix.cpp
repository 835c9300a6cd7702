#include <sys/mman.h>
#include <unistd.h>
#include <cstdint>
#include <cstdlib>

#include "platform/memory.h"

namespace orlith::platform {

void prefer_large_pages(void* data, std::size_t size) {
#ifdef MADV_HUGEPAGE
    // Below a few large pages the hint saves little; and only whole pages
    // inside the buffer may be advised.
    constexpr std::size_t kWorthIt = std::size_t{4} << 20;
    if (size < kWorthIt) return;
    const auto page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
    const auto start = (reinterpret_cast<std::uintptr_t>(data) + page - 1) & ~(page - 1);
    const auto end = (reinterpret_cast<std::uintptr_t>(data) + size) & ~(page - 1);
    if (end > start) ::madvise(reinterpret_cast<void*>(start), end - start, MADV_HUGEPAGE);
#else
    (void)data;
    (void)size;
#endif
}

void keep_freed_blocks() {
#if defined(__GLIBC__)
    // glibc maps a block of 128 KiB or more on its own, and hands a pool's
    // free top back to the system (madvise or brk) once it passes 128 KiB.
    // It raises both limits by itself when a mapped block is freed: blocks
    // up to that one's size then come from the pools, and a pool keeps twice
    // that free (up to 32 and 64 MiB). Nothing ever raises them for the
    // blocks just under 128 KiB, so a loop that made and dropped a 100 KB
    // text gave its pages back and faulted them in again every round.
    // Freeing one mapped block of 256 KiB at start-up sets glibc's own rule
    // going from there (a pool keeps 512 KiB free). Setting the limits
    // instead (mallopt) would stop the rule, and larger limits would leave
    // growing lists of a few hundred KiB to be copied where the system moves
    // a mapped block's pages (mremap): more page faults for large maps.
    static void* volatile block;
    block = std::malloc(std::size_t{256} << 10);
    std::free(block);
#endif
}

}  // namespace orlith::platform
