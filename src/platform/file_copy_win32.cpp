#include <windows.h>

#include <optional>

#include "platform/file_copy.h"
#include "platform/wide_text_win32.h"

namespace orlith::platform {

namespace {

struct FileIdentity {
    DWORD volume;
    DWORD index_high;
    DWORD index_low;
};

std::optional<FileIdentity> identity(const std::filesystem::path& path) {
    // CreateFileW follows links; FILE_FLAG_BACKUP_SEMANTICS opens folders too.
    HANDLE h = CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                           nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE) return std::nullopt;
    BY_HANDLE_FILE_INFORMATION info{};
    const BOOL ok = GetFileInformationByHandle(h, &info);
    CloseHandle(h);
    if (!ok) return std::nullopt;
    return FileIdentity{info.dwVolumeSerialNumber, info.nFileIndexHigh, info.nFileIndexLow};
}

}  // namespace

bool same_file(const std::filesystem::path& a, const std::filesystem::path& b) {
    const auto ia = identity(a);
    const auto ib = identity(b);
    return ia && ib && ia->volume == ib->volume && ia->index_high == ib->index_high && ia->index_low == ib->index_low;
}

Result<void> copy_file_replacing(const std::filesystem::path& from, const std::filesystem::path& to) {
    // CopyFileW copies a link's target and replaces an existing file when
    // told not to fail on one.
    if (!CopyFileW(from.c_str(), to.c_str(), FALSE)) return err(system_error_text(GetLastError()));
    return Ok{};
}

}  // namespace orlith::platform
