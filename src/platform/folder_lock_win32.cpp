#include <windows.h>

#include "platform/folder_lock.h"
#include "platform/wide_text_win32.h"

namespace orlith::platform {

namespace {

// The file that is the lock: open without sharing, so a second open fails
// while it is held, and deleted when its one handle closes (also when the
// process ends without closing it).
constexpr wchar_t kLockFileName[] = L".orlith_in_use";

}  // namespace

Result<std::optional<std::intptr_t>> FolderLock::try_lock(const std::filesystem::path& folder) {
    const std::filesystem::path lock_file = folder / kLockFileName;
    for (int attempt = 0;; ++attempt) {
        HANDLE file = CreateFileW(lock_file.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS,
                                  FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
        if (file != INVALID_HANDLE_VALUE) return std::optional<std::intptr_t>(reinterpret_cast<std::intptr_t>(file));
        const DWORD error = GetLastError();
        if (error == ERROR_SHARING_VIOLATION) return std::optional<std::intptr_t>();
        if (error != ERROR_ACCESS_DENIED) return err(system_error_text(error));
        // A lock file whose holder has just closed it refuses every open
        // until it is gone. With no lock file there, the folder itself
        // refuses, unless the file went in between: one more try tells.
        if (GetFileAttributesW(lock_file.c_str()) != INVALID_FILE_ATTRIBUTES || GetLastError() != ERROR_FILE_NOT_FOUND) {
            return std::optional<std::intptr_t>();
        }
        if (attempt > 0) return err(system_error_text(error));
    }
}

void FolderLock::release(std::intptr_t handle) { CloseHandle(reinterpret_cast<HANDLE>(handle)); }

}  // namespace orlith::platform
