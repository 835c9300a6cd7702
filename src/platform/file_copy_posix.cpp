#include <system_error>

#include "platform/file_copy.h"

namespace orlith::platform {

Result<void> copy_file_replacing(const std::filesystem::path& from, const std::filesystem::path& to) {
    std::error_code ec;
    std::filesystem::copy_file(from, to, std::filesystem::copy_options::overwrite_existing, ec);
    if (ec) return err(ec.message());
    return Ok{};
}

}  // namespace orlith::platform
