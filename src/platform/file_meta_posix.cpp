/*
 * stat follows symbolic links, so both functions report on the file a link names; one file is
 * recognized by its device and inode numbers together.
 */
#include <sys/stat.h>

#include "platform/file_meta.h"

namespace orlith::platform {

std::optional<std::uint64_t> metadata_size(const std::filesystem::path& path) {
    struct stat st{};
    if (::stat(path.c_str(), &st) != 0) return std::nullopt;
    return static_cast<std::uint64_t>(st.st_size);
}

bool same_file(const std::filesystem::path& a, const std::filesystem::path& b) {
    struct stat sa{}, sb{};
    if (::stat(a.c_str(), &sa) != 0 || ::stat(b.c_str(), &sb) != 0) return false;
    return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

}  // namespace orlith::platform
