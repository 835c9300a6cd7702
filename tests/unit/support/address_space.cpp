/*
 * Measures the process's address space from /proc/self/statm, whose first field counts pages, and
 * caps it with a soft RLIMIT_AS that many bytes plus room.
 */
#include "address_space.h"

#if defined(ORLITH_TEST_ADDRESS_LIMIT)
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>

namespace orlith::test {

std::size_t address_space_in_use() {
    std::FILE* f = std::fopen("/proc/self/statm", "r");
    unsigned long pages = 0;
    if (f != nullptr) {
        if (std::fscanf(f, "%lu", &pages) != 1) pages = 0;
        std::fclose(f);
    }
    return pages * static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
}

bool limit_address_space(std::size_t room) {
    const std::size_t in_use = address_space_in_use();
    // A size of 0 means statm could not be read, so no limit is set.
    if (in_use == 0) return false;
    const rlimit limit{in_use + room, RLIM_INFINITY};
    return setrlimit(RLIMIT_AS, &limit) == 0;
}

}  // namespace orlith::test
#endif
