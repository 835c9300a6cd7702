#include <windows.h>

#include <algorithm>
#include <string>
#include <system_error>

#include "platform/std_streams.h"

namespace orlith::platform {

namespace {

std::string last_error_text() { return std::system_category().message(static_cast<int>(GetLastError())); }

constexpr std::size_t kMaxChunk = 1u << 30;  // one call moves at most a DWORD's worth

}  // namespace

Result<std::size_t> read_stdin_some(char* buffer, std::size_t capacity) {
    DWORD got = 0;
    const DWORD want = static_cast<DWORD>(std::min(capacity, kMaxChunk));
    if (!ReadFile(GetStdHandle(STD_INPUT_HANDLE), buffer, want, &got, nullptr)) {
        // The writing end was closed: the end of input, as on a POSIX pipe.
        if (GetLastError() == ERROR_BROKEN_PIPE) return std::size_t{0};
        return err(last_error_text());
    }
    return static_cast<std::size_t>(got);
}

Result<void> write_stdout_all(std::string_view bytes) {
    const HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
    while (!bytes.empty()) {
        DWORD written = 0;
        const DWORD want = static_cast<DWORD>(std::min(bytes.size(), kMaxChunk));
        if (!WriteFile(out, bytes.data(), want, &written, nullptr)) return err(last_error_text());
        bytes.remove_prefix(written);
    }
    return Ok{};
}

}  // namespace orlith::platform
