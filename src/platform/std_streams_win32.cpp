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

namespace {

// The console's input mode before HiddenInput changed it, for the Ctrl-C
// handler.
HANDLE g_input = nullptr;
DWORD g_saved_mode = 0;

BOOL WINAPI restore_on_break(DWORD) {
    SetConsoleMode(g_input, g_saved_mode);
    return FALSE;  // the usual handling (ending the process) follows
}

}  // namespace

HiddenInput::HiddenInput() {
    HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
    DWORD mode = 0;
    if (input == nullptr || input == INVALID_HANDLE_VALUE || !GetConsoleMode(input, &mode)) return;
    g_input = input;
    g_saved_mode = mode;
    SetConsoleCtrlHandler(restore_on_break, TRUE);
    if (!SetConsoleMode(input, mode & ~static_cast<DWORD>(ENABLE_ECHO_INPUT))) {
        SetConsoleCtrlHandler(restore_on_break, FALSE);
        return;
    }
    active_ = true;
}

HiddenInput::~HiddenInput() {
    if (!active_) return;
    SetConsoleMode(g_input, g_saved_mode);
    SetConsoleCtrlHandler(restore_on_break, FALSE);
}

}  // namespace orlith::platform
