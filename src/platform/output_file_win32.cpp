#include <windows.h>

#include <cstdint>
#include <list>
#include <mutex>
#include <string>
#include <system_error>

#include "platform/output_file.h"
#include "platform/wide_text_win32.h"

namespace orlith::platform {

namespace fs = std::filesystem;

namespace {

// A console device (NUL, CON) or a pipe, found by what the open handle is.
bool is_device_or_pipe(const fs::path& target) {
    HANDLE handle = CreateFileW(target.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return false;
    const DWORD type = GetFileType(handle);
    CloseHandle(handle);
    return type == FILE_TYPE_CHAR || type == FILE_TYPE_PIPE;
}

}  // namespace

bool writes_through(const fs::path& target) { return is_device_or_pipe(target); }

bool is_standard_output(const fs::path& target) {
    HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
    if (out == nullptr || out == INVALID_HANDLE_VALUE) return false;
    HANDLE named = CreateFileW(target.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                               OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (named == INVALID_HANDLE_VALUE) return false;
    BY_HANDLE_FILE_INFORMATION a{};
    BY_HANDLE_FILE_INFORMATION b{};
    const bool same = GetFileInformationByHandle(named, &a) && GetFileInformationByHandle(out, &b) &&
                      a.dwVolumeSerialNumber == b.dwVolumeSerialNumber && a.nFileIndexHigh == b.nFileIndexHigh &&
                      a.nFileIndexLow == b.nFileIndexLow;
    CloseHandle(named);
    return same;
}

namespace detail {

Result<void> write_through(const fs::path& target, std::string_view bytes) {
    HANDLE file = CreateFileW(target.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return err(system_error_text(GetLastError()));
    DWORD failure = 0;
    while (failure == 0 && !bytes.empty()) {
        const DWORD chunk = bytes.size() > 1u << 30 ? 1u << 30 : static_cast<DWORD>(bytes.size());
        DWORD written = 0;
        if (!WriteFile(file, bytes.data(), chunk, &written, nullptr)) failure = GetLastError();
        bytes.remove_prefix(written);
    }
    CloseHandle(file);
    if (failure != 0) return err(system_error_text(failure));
    return Ok{};
}

}  // namespace detail

namespace {

// Console events are handled on a thread of their own, so a lock and the
// ordinary file calls serve here. The lock is also what holds an
// interruption back (HoldInterrupts): the handler waits for it, and the
// thread that holds it may register paths meanwhile.
struct Entry {
    fs::path path;
    RemoveOnInterrupt::What what;
};

std::recursive_mutex g_mutex;
std::list<Entry> g_entries;

BOOL WINAPI remove_on_interrupt(DWORD event) {
    if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT && event != CTRL_CLOSE_EVENT) return FALSE;
    std::lock_guard<std::recursive_mutex> lock(g_mutex);
    std::error_code ec;
    for (const Entry& e : g_entries) {
        if (e.what != RemoveOnInterrupt::What::empty_folder) fs::remove_all(e.path, ec);
    }
    for (bool removed = true; removed;) {
        removed = false;
        for (const Entry& e : g_entries) {
            if (e.what == RemoveOnInterrupt::What::empty_folder && RemoveDirectoryW(e.path.c_str())) removed = true;
        }
    }
    return FALSE;  // then the default handler ends the process
}

void install_handler() {
    static std::once_flag once;
    std::call_once(once, [] { SetConsoleCtrlHandler(remove_on_interrupt, TRUE); });
}

}  // namespace

RemoveOnInterrupt::RemoveOnInterrupt(const fs::path& path, What what) {
    install_handler();
    std::error_code ec;
    fs::path absolute = fs::absolute(path, ec);
    if (ec) return;
    std::lock_guard<std::recursive_mutex> lock(g_mutex);
    g_entries.push_back({std::move(absolute), what});
    slot_ = &g_entries.back();
}

RemoveOnInterrupt::~RemoveOnInterrupt() {
    if (slot_ == nullptr) return;
    std::lock_guard<std::recursive_mutex> lock(g_mutex);
    g_entries.remove_if([this](const Entry& e) { return &e == slot_; });
}

ForwardInterrupt::ForwardInterrupt(std::int64_t id, bool group) {
    (void)id;
    (void)group;
}

ForwardInterrupt::~ForwardInterrupt() = default;

// The handler is installed first, so that an event during the hold waits
// for it rather than ending the process at once.
HoldInterrupts::HoldInterrupts() {
    install_handler();
    g_mutex.lock();
}

HoldInterrupts::~HoldInterrupts() { g_mutex.unlock(); }

}  // namespace orlith::platform
