#include <process.h>
#include <windows.h>

#include <climits>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/thread.h"
#include "platform/wide_text_win32.h"

namespace orlith::platform {
namespace {

unsigned __stdcall thread_entry(void* arg) {
    std::unique_ptr<std::function<void()>> body(static_cast<std::function<void()>*>(arg));
    try {
        (*body)();
    } catch (...) {
        // Nothing may leave a thread's entry; the body reports its own faults.
    }
    return 0;
}

HANDLE to_handle(std::uintptr_t handle) { return reinterpret_cast<HANDLE>(handle); }

}  // namespace

void NativeThread::join_handle(std::uintptr_t handle) {
    WaitForSingleObject(to_handle(handle), INFINITE);
    CloseHandle(to_handle(handle));
}

// The thread runs on without a handle.
void NativeThread::detach_handle(std::uintptr_t handle) { CloseHandle(to_handle(handle)); }

Result<NativeThread> start_thread(std::function<void()> body, std::size_t stack_size) {
    if (stack_size > UINT_MAX) return err("Requested thread stack size is too large");
    auto owned = std::make_unique<std::function<void()>>(std::move(body));
    // The size reserves address space; pages are committed as the stack grows.
    const std::uintptr_t h = _beginthreadex(nullptr, static_cast<unsigned>(stack_size), thread_entry,
                                            owned.get(), STACK_SIZE_PARAM_IS_A_RESERVATION, nullptr);
    if (h == 0) return err(system_error_text(GetLastError()));
    owned.release();  // the new thread owns the body now
    return NativeThread(h);
}

// Console events come on a thread of their own: nothing to hold back.
InterruptsHeld::InterruptsHeld() = default;
InterruptsHeld::~InterruptsHeld() = default;

std::optional<std::uintptr_t> current_stack_limit() {
    ULONG_PTR low = 0;
    ULONG_PTR high = 0;
    GetCurrentThreadStackLimits(&low, &high);
    if (low == 0) return std::nullopt;
    return static_cast<std::uintptr_t>(low);
}

}  // namespace orlith::platform
