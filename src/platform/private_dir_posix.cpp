/*
 * Creates a folder and its missing parents one component at a time with mode 0700, then checks
 * that the end really is a folder.
 */
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <system_error>

#include "platform/private_dir.h"

namespace orlith::platform {

Result<void> create_private_directories(const std::filesystem::path& folder) {
    std::filesystem::path current;
    for (const auto& part : folder) {
        current /= part;
        // EEXIST lets existing components pass untouched, keeping their own mode; the process
        // umask can still narrow 0700.
        if (::mkdir(current.c_str(), 0700) == 0 || errno == EEXIST) continue;
        return err(std::string(std::strerror(errno)));
    }
    std::error_code ec;
    // A plain file already at the end passes mkdir with EEXIST, so only this check reports it.
    if (!std::filesystem::is_directory(folder, ec)) return err(std::string(std::strerror(ENOTDIR)));
    return Ok{};
}

}  // namespace orlith::platform
