#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <random>
#include <string>

#include "platform/atomic_write.h"
#include "platform/fs.h"
#include "platform/output_file.h"
#include "platform/thread.h"

namespace orlith::platform {
namespace {

// Sixteen letters and digits drawn from the system's random device: a name
// nobody can guess ahead of the write.
std::string random_suffix() {
    static constexpr char alphabet[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    // Opened once per thread: opening the device costs more than the draws.
    thread_local std::random_device device;
    std::string suffix;
    for (int i = 0; i < 16; ++i) suffix += alphabet[device() % (sizeof alphabet - 1)];
    return suffix;
}

std::string errno_text(int code) { return std::strerror(code); }

// Writes everything, retrying short writes and interrupted calls.
bool write_all(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// Writes through a fresh temporary file renamed over `target`. The file is
// created with `mode` (less the umask); with `exact_mode` it is then set to
// exactly `mode`, before anything is written.
Result<void> write_via_temporary(const std::filesystem::path& target, std::string_view bytes, mode_t mode,
                                 bool exact_mode, Durability durability) {
    const std::filesystem::path folder =
        target.has_parent_path() ? target.parent_path() : std::filesystem::path(".");
    const std::string base = path_to_utf8(target.filename());

    std::filesystem::path temp;
    int fd = -1;
    std::optional<RemoveOnInterrupt> interrupted;
    {
        // An interruption waits until the temporary is known to the handler,
        // so none can come between its creation and the handler hearing of it.
        const InterruptsHeld held;
        for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
            temp = folder / path_from_utf8("." + base + ".tmp-" + random_suffix());
            fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
            if (fd < 0 && errno != EEXIST) return err(errno_text(errno));
        }
        if (fd < 0) return err(errno_text(EEXIST));
        interrupted.emplace(temp, RemoveOnInterrupt::What::file);
    }

    int failure = 0;
    if (exact_mode && ::fchmod(fd, mode) != 0) failure = errno;
    if (failure == 0 && !write_all(fd, bytes)) failure = errno;
    if (failure == 0 && durability == Durability::flushed && ::fsync(fd) != 0 && errno != EINVAL) failure = errno;
    if (::close(fd) != 0 && failure == 0 && errno != EINTR) failure = errno;
    if (failure == 0 && std::rename(temp.c_str(), target.c_str()) != 0) failure = errno;
    if (failure != 0) {
        ::unlink(temp.c_str());
        return err(errno_text(failure));
    }
    return Ok{};
}

}  // namespace

Result<void> write_file_atomic(const std::filesystem::path& target, std::string_view bytes,
                               bool owner_only, Durability durability) {
    return write_via_temporary(target, bytes, owner_only ? 0600 : 0666, false, durability);
}

Result<void> write_executable_atomic(const std::filesystem::path& target, std::string_view bytes) {
    return write_via_temporary(target, bytes, 0777, false, Durability::flushed);
}

Result<void> rewrite_file_atomic(const std::filesystem::path& existing, std::string_view bytes) {
    std::error_code error;
    const std::filesystem::path real = std::filesystem::canonical(existing, error);
    if (error) return err(error.message());
    struct stat info {};
    if (::stat(real.c_str(), &info) != 0) return err(errno_text(errno));
    return write_via_temporary(real, bytes, info.st_mode & 07777, true, Durability::flushed);
}

Result<void> write_new_file(const std::filesystem::path& target, std::string_view bytes) {
    const int fd = ::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) return err(errno_text(errno));
    int failure = 0;
    if (!write_all(fd, bytes)) failure = errno;
    if (::close(fd) != 0 && failure == 0 && errno != EINTR) failure = errno;
    if (failure != 0) {
        ::unlink(target.c_str());
        return err(errno_text(failure));
    }
    return Ok{};
}

}  // namespace orlith::platform
