#include <fcntl.h>
#include <sys/random.h>
#include <unistd.h>

#include <cerrno>

#include "platform/random_source.h"

namespace orlith::platform {

bool system_random(void* out, std::size_t size) noexcept {
    auto* bytes = static_cast<unsigned char*>(out);
    // getentropy gives at most 256 bytes a call and never blocks once the
    // system's pool is ready; where it is missing or refused (an old
    // kernel, a sandbox), the random device.
    std::size_t done = 0;
    while (done < size) {
        const std::size_t part = size - done < 256 ? size - done : 256;
        if (::getentropy(bytes + done, part) != 0) break;
        done += part;
    }
    if (done == size) return true;
    const int fd = ::open("/dev/urandom", O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    while (done < size) {
        const ssize_t n = ::read(fd, bytes + done, size - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += static_cast<std::size_t>(n);
    }
    ::close(fd);
    return done == size;
}

}  // namespace orlith::platform
