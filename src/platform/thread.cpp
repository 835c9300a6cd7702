/*
 * Gives NativeThread its ownership rules. A handle belongs to one object at a time, and whichever
 * of join, detach, move-assignment or destruction reaches it first empties it, so each thread is
 * joined or detached exactly once.
 */
#include "platform/thread.h"

#include <utility>

namespace orlith::platform {

NativeThread::NativeThread(NativeThread&& other) noexcept
    : handle_(std::exchange(other.handle_, std::nullopt)) {}

NativeThread& NativeThread::operator=(NativeThread&& other) noexcept {
    if (this != &other) {
        // The thread held until now is detached so it is not lost when this object takes the
        // other's.
        detach();
        handle_ = std::exchange(other.handle_, std::nullopt);
    }
    return *this;
}

NativeThread::~NativeThread() { detach(); }

void NativeThread::join() {
    if (!handle_) return;
    join_handle(*handle_);
    handle_.reset();
}

void NativeThread::detach() {
    if (!handle_) return;
    detach_handle(*handle_);
    handle_.reset();
}

}  // namespace orlith::platform
