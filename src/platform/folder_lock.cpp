/*
 * Waits for the folder lock by polling the platform's try_lock. It ties the held handle's release
 * to the lifetime of a movable FolderLock, and a moved-from lock holds no handle, so one handle is
 * released by one object only.
 */
#include "platform/folder_lock.h"

#include <algorithm>
#include <chrono>
#include <thread>
#include <utility>

namespace orlith::platform {

Result<FolderLock> FolderLock::acquire(const std::filesystem::path& folder,
                                       const std::function<void()>& on_long_wait) {
    using namespace std::chrono_literals;
    const auto start = std::chrono::steady_clock::now();
    bool told = false;
    // The pause doubles after each refused try (1, 2, 4 … 32 ms), then stays at 50 ms: a short
    // wait ends soon, and a long one polls about twenty times a second.
    auto pause = 1ms;
    for (;;) {
        auto tried = try_lock(folder);
        if (!tried) return err(std::move(tried).error());
        if (*tried) return FolderLock(**tried);
        if (!told && std::chrono::steady_clock::now() - start >= 1s) {
            told = true;
            if (on_long_wait) on_long_wait();
        }
        std::this_thread::sleep_for(pause);
        pause = std::min(pause * 2, 50ms);
    }
}

FolderLock::FolderLock(FolderLock&& other) noexcept : handle_(std::exchange(other.handle_, std::nullopt)) {}

FolderLock& FolderLock::operator=(FolderLock&& other) noexcept {
    if (this != &other) {
        if (handle_) release(*handle_);
        handle_ = std::exchange(other.handle_, std::nullopt);
    }
    return *this;
}

FolderLock::~FolderLock() {
    if (handle_) release(*handle_);
}

}  // namespace orlith::platform
