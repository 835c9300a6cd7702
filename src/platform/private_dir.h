// Folders for per-user secrets (the tool home with its stored credentials).
#pragma once

#include <filesystem>

#include "common/result.h"

namespace orlith::platform {

// Creates `folder` and its missing parents. The folders created here are
// open to their owner alone (POSIX mode 0700; on Windows they inherit the
// user profile's access rules). Existing folders are left as they are. The
// error text is the operating system's reason.
Result<void> create_private_directories(const std::filesystem::path& folder);

}  // namespace orlith::platform
