#include "concurrency/channel.h"

#include <chrono>

#include "runtime/system.h"

namespace orlith {

const std::int64_t* ChannelMessage::as_int() const {
    const auto* m = std::get_if<Int>(&payload_);
    return m ? &m->value : nullptr;
}

const bool* ChannelMessage::as_bool() const {
    const auto* m = std::get_if<Bool>(&payload_);
    return m ? &m->value : nullptr;
}

const std::string* ChannelMessage::as_str() const {
    const auto* m = std::get_if<Str>(&payload_);
    return m ? &m->value : nullptr;
}

std::string* ChannelMessage::as_str() {
    auto* m = std::get_if<Str>(&payload_);
    return m ? &m->value : nullptr;
}

bool Channel::send(ChannelMessage message) {
    if (message.is_closed()) return false;
    std::lock_guard lock(mutex_);
    if (closed_) return false;
    queue_.push_back(std::move(message));
    ready_.notify_one();
    return true;
}

ChannelMessage Channel::recv() {
    std::unique_lock lock(mutex_);
    // The wait looks up now and then whether the process is to end (a test
    // whose thread exited): no sender may be left to wake it.
    const auto ready = [this] { return !queue_.empty() || closed_; };
    while (!ready_.wait_for(lock, std::chrono::milliseconds(50), ready)) {
        if (runtime::exit_requested()) return ChannelMessage::Closed{};
    }
    if (queue_.empty()) return ChannelMessage::Closed{};
    ChannelMessage message = std::move(queue_.front());
    queue_.pop_front();
    if (closed_ && queue_.empty()) finished_.store(true, std::memory_order_release);
    return message;
}

bool Channel::close() {
    bool was_closed;
    {
        std::lock_guard lock(mutex_);
        was_closed = closed_;
        closed_ = true;
        if (queue_.empty()) finished_.store(true, std::memory_order_release);
    }
    // Every waiter re-checks under the lock and finds the flag set.
    ready_.notify_all();
    return !was_closed;
}

}  // namespace orlith
