#include "concurrency/channels.h"

#include <atomic>
#include <mutex>
#include <unordered_map>

namespace orlith::concurrency {
namespace {

std::atomic<ChannelId> NEXT_CHANNEL_ID{1};

struct ChannelRegistry {
    std::mutex mutex;
    std::unordered_map<ChannelId, std::shared_ptr<Channel>> channels;
};

// Deliberately never destroyed: threads still blocked on a channel when the
// process exits must not find its registry or mutex torn down under them.
ChannelRegistry& CHANNELS() {
    static ChannelRegistry* const registry = std::make_unique<ChannelRegistry>().release();
    return *registry;
}

}  // namespace

ChannelId channel_create() {
    const ChannelId id = NEXT_CHANNEL_ID.fetch_add(1);
    auto channel = std::make_shared<Channel>();
    ChannelRegistry& registry = CHANNELS();
    std::lock_guard lock(registry.mutex);
    registry.channels.emplace(id, std::move(channel));
    return id;
}

std::shared_ptr<Channel> channel_get(ChannelId id) {
    ChannelRegistry& registry = CHANNELS();
    std::lock_guard lock(registry.mutex);
    const auto it = registry.channels.find(id);
    return it == registry.channels.end() ? nullptr : it->second;
}

namespace {

// A channel closed and drained answers every operation as an id no channel
// has (a send false, a receive Closed, a close false), so the registry lets
// it go: its memory goes back once the last operation holding it ends, and
// the id then costs nothing. Ids are never issued twice, so the entry
// removed is always this channel's.
void forget_if_finished(ChannelId id, const Channel& channel) {
    if (!channel.finished()) return;
    ChannelRegistry& registry = CHANNELS();
    std::lock_guard lock(registry.mutex);
    registry.channels.erase(id);
}

}  // namespace

// Each operation below takes the channel's own lock only after channel_get
// has released the registry's: no code holds both.

bool channel_send(ChannelId id, ChannelMessage message) {
    const auto channel = channel_get(id);
    return channel && channel->send(std::move(message));
}

ChannelMessage channel_recv(ChannelId id) {
    const auto channel = channel_get(id);
    if (!channel) return ChannelMessage::Closed{};
    ChannelMessage message = channel->recv();
    forget_if_finished(id, *channel);
    return message;
}

bool channel_close(ChannelId id) {
    const auto channel = channel_get(id);
    if (!channel) return false;
    const bool closed_now = channel->close();
    forget_if_finished(id, *channel);
    return closed_now;
}

}  // namespace orlith::concurrency
