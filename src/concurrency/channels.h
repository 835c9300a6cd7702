// CHANNELS: the process-wide registry of channels, keyed by channel id.
// A channel stays registered until it is closed and drained; from then on its
// id answers as closed (which is how an id never issued answers too) and the
// channel's memory is given back.
#pragma once

#include <cstdint>
#include <memory>

#include "concurrency/channel.h"

namespace orlith::concurrency {

using ChannelId = std::uint64_t;

// Makes a new open, empty channel; ids count from 1.
ChannelId channel_create();

// The channel with that id, or nullptr when no channel has it (any more).
std::shared_ptr<Channel> channel_get(ChannelId id);

// False (message dropped) for an unknown id or a closed channel.
bool channel_send(ChannelId id, ChannelMessage message);

// Blocks while the channel is open and empty; Closed at once for an unknown id.
ChannelMessage channel_recv(ChannelId id);

// True when this call closed the channel; false when already closed or unknown.
bool channel_close(ChannelId id);

}  // namespace orlith::concurrency
