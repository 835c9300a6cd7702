/*
 * Turns a path's native wide text into a narrow string through narrow().
 */
#include "platform/fs.h"
#include "platform/wide_text_win32.h"

namespace orlith::platform {

std::string path_to_text(const std::filesystem::path& path) { return narrow(path.native()); }

}  // namespace orlith::platform
