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

void* FileReader::map(std::size_t size) const {
    // A section of exactly `size` bytes: should the file have shrunk below
    // it, creating it fails (a read-only section cannot grow the file).
    const auto bytes = static_cast<std::uint64_t>(size);
    HANDLE section = CreateFileMappingW(native(handle_), nullptr, PAGE_READONLY, static_cast<DWORD>(bytes >> 32),
                                        static_cast<DWORD>(bytes & 0xFFFFFFFFu), nullptr);
    if (section == nullptr) return nullptr;
    void* view = MapViewOfFile(section, FILE_MAP_READ, 0, 0, size);
    // The view keeps the section and the file open.
    CloseHandle(section);
    return view;
}

void FileReader::unmap(void* view, std::size_t) { UnmapViewOfFile(view); }

}  // namespace orlith::platform
