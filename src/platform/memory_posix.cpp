#include <sys/mman.h>
#include <sys/resource.h>
#include <unistd.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <algorithm>
#include <cstdint>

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
    // glibc maps a block of 128 KiB or more on its own and unmaps it when it
    // is freed, and hands a pool's free top back to the system (madvise or
    // brk) whenever it exceeds 128 KiB. It raises both limits by itself when
    // a mapped block is freed (to the block's size and twice that, up to
    // 32 MiB and 64 MiB), but never for the blocks just under 128 KiB, so a
    // loop over a 100 KB text returned its pages and faulted them in again
    // every round. The limits start where glibc's own rule ends instead.
    // Under a limit on the address space, what a pool keeps counts against
    // it: there they are a sixty-fourth of the limit at most.
    constexpr std::size_t kSmallest = std::size_t{128} << 10;
    std::size_t pooled = std::size_t{32} << 20;  // blocks up to this come from the pools
    rlimit limit{};
    if (getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY) {
        pooled = std::clamp<std::size_t>(static_cast<std::size_t>(limit.rlim_cur / 64), kSmallest, pooled);
    }
    mallopt(M_MMAP_THRESHOLD, static_cast<int>(pooled));
    mallopt(M_TRIM_THRESHOLD, static_cast<int>(2 * pooled));
#endif
}

}  // namespace orlith::platform
