#include <sys/stat.h>

#include "platform/file_meta.h"

namespace orlith::platform {

std::optional<std::uint64_t> metadata_size(const std::filesystem::path& path) {
    struct stat st{};
    if (::stat(path.c_str(), &st) != 0) return std::nullopt;
    return static_cast<std::uint64_t>(st.st_size);
}

}  // namespace orlith::platform
