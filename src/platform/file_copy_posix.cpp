#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

#include "platform/file_copy.h"

namespace orlith::platform {

namespace {

// A descriptor closed when it goes out of scope.
struct Descriptor {
    int fd;
    ~Descriptor() {
        if (fd >= 0) ::close(fd);
    }
};

Result<void> system_reason() { return err(std::string(std::strerror(errno))); }

Result<void> not_a_file() { return err(std::make_error_code(std::errc::not_supported).message()); }

// Writes all `n` bytes, going on after a partial write or an interruption.
bool write_all(int fd, const char* data, std::size_t n) {
    while (n > 0) {
        const ssize_t wrote = ::write(fd, data, n);
        if (wrote < 0 && errno == EINTR) continue;
        if (wrote <= 0) {
            if (wrote == 0) errno = EIO;
            return false;
        }
        data += wrote;
        n -= static_cast<std::size_t>(wrote);
    }
    return true;
}

}  // namespace

// Copied block by block to the end of the source, whatever size it reports:
// a /proc file reports 0 and holds lines (the C++ library's copy trusts the
// size and copies nothing). As with that copy, both ends are regular files
// (a device or a folder at the destination is refused, never written
// through), and the destination takes the source's permissions.
Result<void> copy_file_replacing(const std::filesystem::path& from, const std::filesystem::path& to) {
    Descriptor in{::open(from.c_str(), O_RDONLY | O_CLOEXEC)};
    if (in.fd < 0) return system_reason();
    struct stat st{};
    if (::fstat(in.fd, &st) != 0) return system_reason();
    if (!S_ISREG(st.st_mode)) return not_a_file();
    struct stat target{};
    if (::stat(to.c_str(), &target) == 0 && !S_ISREG(target.st_mode)) return not_a_file();
    Descriptor out{::open(to.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, S_IWUSR)};
    if (out.fd < 0) return system_reason();
    if (::fchmod(out.fd, st.st_mode & 07777) != 0) return system_reason();
    char block[64 * 1024];
    for (;;) {
        const ssize_t got = ::read(in.fd, block, sizeof block);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return system_reason();
        if (got == 0) break;
        if (!write_all(out.fd, block, static_cast<std::size_t>(got))) return system_reason();
    }
    const int fd = out.fd;
    out.fd = -1;
    if (::close(fd) != 0) return system_reason();
    return Ok{};
}

}  // namespace orlith::platform
