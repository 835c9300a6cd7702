#include <windows.h>
#include <bcrypt.h>

#include "platform/random_source.h"

namespace orlith::platform {

bool system_random(void* out, std::size_t size) noexcept {
    auto* bytes = static_cast<unsigned char*>(out);
    // One call takes at most a ULONG's worth of bytes.
    while (size > 0) {
        const ULONG part = size > 0x10000000 ? 0x10000000 : static_cast<ULONG>(size);
        const NTSTATUS status = BCryptGenRandom(nullptr, bytes, part, BCRYPT_USE_SYSTEM_PREFERRED_RNG);
        if (!BCRYPT_SUCCESS(status)) return false;
        bytes += part;
        size -= part;
    }
    return true;
}

}  // namespace orlith::platform
