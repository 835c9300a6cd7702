/*
 * Creates the folder and its missing parents with the standard library, sets no access rules
 * itself, and returns the error message on failure.
 */
#include <system_error>

#include "platform/private_dir.h"

namespace orlith::platform {

Result<void> create_private_directories(const std::filesystem::path& folder) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) return err(ec.message());
    return Ok{};
}

}  // namespace orlith::platform
