#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "platform/std_streams.h"

namespace orlith::platform {

Result<std::size_t> read_stdin_some(char* buffer, std::size_t capacity) {
    for (;;) {
        const ssize_t n = ::read(STDIN_FILENO, buffer, capacity);
        if (n >= 0) return static_cast<std::size_t>(n);
        if (errno != EINTR) return err(std::string(std::strerror(errno)));
    }
}

Result<void> write_stdout_all(std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(STDOUT_FILENO, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return err(std::string(std::strerror(errno)));
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return Ok{};
}

}  // namespace orlith::platform
