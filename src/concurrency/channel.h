// Channel: an unbounded first-in, first-out queue of messages shared between
// threads, with a closed flag that is set once and never cleared.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <variant>

namespace orlith {

// What a channel carries: Int, Bool or Str. Closed is never queued; it is the
// answer of a receive when there is nothing left to deliver.
class ChannelMessage {
public:
    struct Int {
        std::int64_t value;
        friend bool operator==(const Int&, const Int&) = default;
    };
    struct Bool {
        bool value;
        friend bool operator==(const Bool&, const Bool&) = default;
    };
    struct Str {
        std::string value;
        friend bool operator==(const Str&, const Str&) = default;
    };
    struct Closed {
        friend bool operator==(const Closed&, const Closed&) = default;
    };
    using Payload = std::variant<Int, Bool, Str, Closed>;

    ChannelMessage(Int m) : payload_(m) {}
    ChannelMessage(Bool m) : payload_(m) {}
    ChannelMessage(Str m) : payload_(std::move(m)) {}
    ChannelMessage(Closed m) : payload_(m) {}

    const Payload& payload() const { return payload_; }
    bool is_closed() const { return std::holds_alternative<Closed>(payload_); }

    // The payload when the message is of that kind, else nullptr.
    const std::int64_t* as_int() const;
    const bool* as_bool() const;
    const std::string* as_str() const;
    std::string* as_str();

    friend bool operator==(const ChannelMessage&, const ChannelMessage&) = default;

private:
    Payload payload_;
};

class Channel {
public:
    Channel() = default;
    Channel(const Channel&) = delete;
    Channel& operator=(const Channel&) = delete;

    // Queues the message and wakes one receiver; false (message dropped) when
    // the channel is closed or the message is Closed.
    bool send(ChannelMessage message);

    // The oldest queued message, blocking while the channel is open and empty;
    // Closed once the channel is closed and drained, at once and forever after.
    ChannelMessage recv();

    // Closes the channel and wakes every receiver; true when this call closed it.
    bool close();

    // True once the channel is closed and its last message taken: nothing
    // can change it any more, so it answers as a channel no one knows.
    bool finished() const { return finished_.load(std::memory_order_acquire); }

private:
    // The closed flag lives under the queue's lock: a send either lands before
    // the close (and is delivered) or is refused, so no receiver ever sees a
    // message after Closed, and no receiver can miss the close between its
    // check and its wait.
    std::mutex mutex_;
    std::condition_variable ready_;
    std::deque<ChannelMessage> queue_;
    bool closed_ = false;
    std::atomic<bool> finished_{false};
};

}  // namespace orlith
