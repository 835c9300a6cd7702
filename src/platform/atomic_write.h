// Whole-file replacement: the new contents appear under the target name all
// at once, or not at all.
#pragma once

#include <filesystem>
#include <string_view>

#include "common/result.h"

namespace orlith::platform {

// Writes `bytes` to a fresh temporary file in the target's folder and renames
// it over the target. The temporary file is created exclusively under an
// unpredictable name and never through a link, so nobody with write access
// to the folder can make the write land in another file. With `owner_only`
// the file is readable and writable by its owner alone from the moment it
// exists. A failure removes the temporary file and leaves the target as it
// was; the error text is the operating system's reason.
Result<void> write_file_atomic(const std::filesystem::path& target, std::string_view bytes,
                               bool owner_only = false);

}  // namespace orlith::platform
