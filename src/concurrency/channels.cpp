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

// Each operation below takes the channel's own lock only after channel_get
// has released the registry's: no code holds both.

bool channel_send(ChannelId id, ChannelMessage message) {
    const auto channel = channel_get(id);
    return channel && channel->send(std::move(message));
}

ChannelMessage channel_recv(ChannelId id) {
    const auto channel = channel_get(id);
    if (!channel) return ChannelMessage::Closed{};
    return channel->recv();
}

bool channel_close(ChannelId id) {
    const auto channel = channel_get(id);
    return channel && channel->close();
}

}  // namespace orlith::concurrency
