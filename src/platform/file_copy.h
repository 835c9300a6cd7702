// Copying a file over another, and telling whether two paths name one file.
#pragma once

#include <filesystem>

#include "common/result.h"

namespace orlith::platform {

// Whether both paths name the same file (the same device and file number),
// links followed; false when either cannot be read.
bool same_file(const std::filesystem::path& a, const std::filesystem::path& b);

// Copies the file `from` (links followed) to `to`, creating it or replacing
// its contents. Fails with the system's reason.
Result<void> copy_file_replacing(const std::filesystem::path& from, const std::filesystem::path& to);

}  // namespace orlith::platform
