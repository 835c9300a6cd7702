// Copying a file over another.
#pragma once

#include <filesystem>

#include "common/result.h"

namespace orlith::platform {

// Copies the file `from` (links followed) to `to`, creating it or replacing
// its contents. Fails with the system's reason.
Result<void> copy_file_replacing(const std::filesystem::path& from, const std::filesystem::path& to);

}  // namespace orlith::platform
