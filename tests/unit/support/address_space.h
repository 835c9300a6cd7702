// A limit on the address space a little above what the process holds: how
// a test (in the child process of a death test) makes the system refuse
// memory or a thread's stack. Linux only; a sanitized build reserves vast
// shadow memory, which such a limit would break, so there it is not offered.
#pragma once

#include <cstddef>

#include "common/sanitizers.h"

#if defined(__linux__) && !defined(ORLITH_ADDRESS_SANITIZER) && !defined(ORLITH_THREAD_SANITIZER)
#define ORLITH_TEST_ADDRESS_LIMIT 1

namespace orlith::test {

// Bytes of address space the process holds now (0 when unknown).
std::size_t address_space_in_use();

// Lets the process hold at most `room` bytes more than it holds now; false
// when the limit cannot be set.
bool limit_address_space(std::size_t room);

}  // namespace orlith::test
#endif
