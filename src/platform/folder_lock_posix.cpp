#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "platform/folder_lock.h"

namespace orlith::platform {

// flock on the folder itself: nothing is written, so the lock leaves no
// file behind and works in a folder the process cannot write to.
Result<std::optional<std::intptr_t>> FolderLock::try_lock(const std::filesystem::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return err(std::string(std::strerror(errno)));
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return std::optional<std::intptr_t>(fd);
    const int error = errno;
    ::close(fd);
    if (error == EWOULDBLOCK || error == EINTR) return std::optional<std::intptr_t>();
    return err(std::string(std::strerror(error)));
}

void FolderLock::release(std::intptr_t handle) {
    // Closing the only descriptor of the open file releases the lock.
    ::close(static_cast<int>(handle));
}

}  // namespace orlith::platform
