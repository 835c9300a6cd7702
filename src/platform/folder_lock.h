// An exclusive lock on a folder shared by every process of this program:
// commands that read and rewrite files in the folder take it, so that two
// of them run one after the other instead of losing each other's changes.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>

#include "common/result.h"

namespace orlith::platform {

class FolderLock {
public:
    // Takes the lock on `folder`, waiting for as long as another process
    // holds it; `on_long_wait` (when set) is called once when the wait has
    // lasted a second. The error is the operating system's reason when the
    // lock cannot be taken at all.
    static Result<FolderLock> acquire(const std::filesystem::path& folder,
                                      const std::function<void()>& on_long_wait = {});

    FolderLock(FolderLock&& other) noexcept;
    FolderLock& operator=(FolderLock&& other) noexcept;
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;
    // Releases the lock (a process that ends releases it too).
    ~FolderLock();

private:
    explicit FolderLock(std::intptr_t handle) : handle_(handle) {}

    // The operating-system halves, one per platform file: the lock's handle
    // when it was free, nothing while another process holds it.
    static Result<std::optional<std::intptr_t>> try_lock(const std::filesystem::path& folder);
    static void release(std::intptr_t handle);

    std::optional<std::intptr_t> handle_;
};

}  // namespace orlith::platform
