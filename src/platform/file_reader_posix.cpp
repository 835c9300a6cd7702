#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/file_reader.h"

namespace orlith::platform {

FileReader::FileReader(const std::filesystem::path& path) {
    int fd;
    do {
        fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        error_ = std::strerror(errno);
        return;
    }
    handle_ = fd;
}

FileReader::~FileReader() {
    if (handle_ >= 0) ::close(static_cast<int>(handle_));
}

std::optional<std::uint64_t> FileReader::regular_size() const {
    struct stat st;
    if (::fstat(static_cast<int>(handle_), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
    return static_cast<std::uint64_t>(st.st_size);
}

Result<std::size_t> FileReader::read_some(char* into, std::size_t capacity) {
    // One call moves at most about 2 GiB on Linux; asking for less keeps the
    // count inside ssize_t everywhere.
    constexpr std::size_t kMaxCall = std::size_t{1} << 30;
    for (;;) {
        const ssize_t n = ::read(static_cast<int>(handle_), into, capacity < kMaxCall ? capacity : kMaxCall);
        if (n >= 0) return static_cast<std::size_t>(n);
        if (errno != EINTR) return err(std::string(std::strerror(errno)));
    }
}

void* FileReader::map(std::size_t size) const {
    int flags = MAP_PRIVATE;
#ifdef MAP_POPULATE
    // Every page is read anyway: one call maps them all instead of a fault
    // every few pages.
    flags |= MAP_POPULATE;
#endif
    void* view = ::mmap(nullptr, size, PROT_READ, flags, static_cast<int>(handle_), 0);
    return view == MAP_FAILED ? nullptr : view;
}

void FileReader::unmap(void* view, std::size_t size) { ::munmap(view, size); }

}  // namespace orlith::platform
