#include <windows.h>

#include "platform/file_reader.h"
#include "platform/wide_text_win32.h"

namespace orlith::platform {

namespace {
HANDLE native(std::intptr_t handle) { return reinterpret_cast<HANDLE>(handle); }
}  // namespace

FileReader::FileReader(const std::filesystem::path& path) {
    HANDLE h = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                           nullptr, OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        error_ = system_error_text(GetLastError());
        return;
    }
    handle_ = reinterpret_cast<std::intptr_t>(h);
}

FileReader::~FileReader() {
    if (native(handle_) != INVALID_HANDLE_VALUE) CloseHandle(native(handle_));
}

std::optional<std::uint64_t> FileReader::regular_size() const {
    if (GetFileType(native(handle_)) != FILE_TYPE_DISK) return std::nullopt;
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(native(handle_), &size)) return std::nullopt;
    return static_cast<std::uint64_t>(size.QuadPart);
}

Result<std::size_t> FileReader::read_some(char* into, std::size_t capacity) {
    const DWORD wanted = capacity > (1u << 30) ? (1u << 30) : static_cast<DWORD>(capacity);
    DWORD got = 0;
    if (ReadFile(native(handle_), into, wanted, &got, nullptr)) return static_cast<std::size_t>(got);
    // The writing end of a pipe closed: the end of the input.
    if (GetLastError() == ERROR_BROKEN_PIPE) return std::size_t{0};
    return err(system_error_text(GetLastError()));
}

// Windows refuses to replace a file while a view of it is mapped, and
// extraction replaces files by renaming over them (the archive's own name
// among them), so files are read here, never mapped.
void* FileReader::map(std::size_t) const { return nullptr; }

void FileReader::unmap(void*, std::size_t) {}

}  // namespace orlith::platform
