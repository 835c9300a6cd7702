#include <windows.h>

#include "platform/file_copy.h"
#include "platform/wide_text_win32.h"

namespace orlith::platform {

Result<void> copy_file_replacing(const std::filesystem::path& from, const std::filesystem::path& to) {
    // CopyFileW copies a link's target, and replaces an existing file when
    // not told to fail on one. (The C++ library of mingw-w64 takes any two
    // files for the same one and refuses to replace.)
    if (!CopyFileW(from.c_str(), to.c_str(), FALSE)) return err(system_error_text(GetLastError()));
    return Ok{};
}

}  // namespace orlith::platform
