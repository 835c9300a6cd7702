// Whether this build runs under AddressSanitizer or ThreadSanitizer, asked
// the same way of GCC (which defines __SANITIZE_*__) and clang (which
// answers __has_feature).
#pragma once

#if defined(__SANITIZE_ADDRESS__)
#define ORLITH_ADDRESS_SANITIZER 1
#endif
#if defined(__SANITIZE_THREAD__)
#define ORLITH_THREAD_SANITIZER 1
#endif
#if defined(__has_feature)
#if __has_feature(address_sanitizer) && !defined(ORLITH_ADDRESS_SANITIZER)
#define ORLITH_ADDRESS_SANITIZER 1
#endif
#if __has_feature(thread_sanitizer) && !defined(ORLITH_THREAD_SANITIZER)
#define ORLITH_THREAD_SANITIZER 1
#endif
#endif
