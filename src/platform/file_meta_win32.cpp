/*
 * Gets size and identity from one information record per path, read through a handle opened only
 * to query attributes; identity is the volume serial number together with the 64-bit file index.
 */
#include <windows.h>

#include "platform/file_meta.h"

namespace orlith::platform {

namespace {

// The file's information record; CreateFileW follows links, and
// FILE_FLAG_BACKUP_SEMANTICS opens folders too.
std::optional<BY_HANDLE_FILE_INFORMATION> file_information(const std::filesystem::path& path) {
    // Every sharing mode is allowed, so a file that another program holds open can still be
    // queried.
    HANDLE h = CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                           nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE) return std::nullopt;
    BY_HANDLE_FILE_INFORMATION info{};
    const BOOL ok = GetFileInformationByHandle(h, &info);
    CloseHandle(h);
    if (!ok) return std::nullopt;
    return info;
}

}  // namespace

std::optional<std::uint64_t> metadata_size(const std::filesystem::path& path) {
    const auto info = file_information(path);
    if (!info) return std::nullopt;
    // A folder always reports 0 here.
    if (info->dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) return 0;
    // The size comes in two 32-bit halves: a high part of 1 and a low part of 5 give 4294967301.
    return (static_cast<std::uint64_t>(info->nFileSizeHigh) << 32) | info->nFileSizeLow;
}

bool same_file(const std::filesystem::path& a, const std::filesystem::path& b) {
    const auto ia = file_information(a);
    const auto ib = file_information(b);
    return ia && ib && ia->dwVolumeSerialNumber == ib->dwVolumeSerialNumber &&
           ia->nFileIndexHigh == ib->nFileIndexHigh && ia->nFileIndexLow == ib->nFileIndexLow;
}

}  // namespace orlith::platform
