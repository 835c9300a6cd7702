/*
 * Exercises the channel registry and the Channel class. Channels are created with ids counted from
 * the test environment's first id, carry Int, Bool and Str messages in sending order, and accept
 * one close after which sends fail. A closed channel stays registered until its queue drains and
 * is then released, and any id with no channel answers at once with Closed or false. Threads made
 * with thread_spawn block in channel_recv and report back through the int64 that thread_join
 * returns, which lets the tests check wakeups for sends and closes and races between closing,
 * sending and receiving.
 */
#include "concurrency/channel.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "concurrency/channels.h"
#include "concurrency/threads.h"
#include "ids_environment.h"

namespace orlith {
namespace {

using concurrency::channel_close;
using concurrency::channel_create;
using concurrency::channel_get;
using concurrency::channel_recv;
using concurrency::channel_send;
using concurrency::thread_join;
using concurrency::thread_spawn;

// The value channel_recv returns for a closed, drained or unknown channel; the tests compare it
// with ==.
const ChannelMessage kClosed = ChannelMessage::Closed{};

TEST(ChannelIds, FirstChannelIsOneAndIdsCountIndependentlyOfThreads) {
    EXPECT_EQ(test::first_channel_id(), 1u);
    const auto a = channel_create();
    thread_join(thread_spawn([] { return std::int64_t{0}; }));
    const auto b = channel_create();
    EXPECT_GT(a, test::first_channel_id());
    // b coming right after a shows that spawning and joining a thread between the two creates
    // takes no channel id.
    EXPECT_EQ(b, a + 1);
}

TEST(Channel, DeliversEveryKindInSendingOrder) {
    const auto id = channel_create();
    EXPECT_TRUE(channel_send(id, ChannelMessage::Int{1}));
    EXPECT_TRUE(channel_send(id, ChannelMessage::Bool{true}));
    // Text with non-ASCII bytes must come back byte for byte.
    EXPECT_TRUE(channel_send(id, ChannelMessage::Str{"h\xC3\xA9llo"}));
    EXPECT_TRUE(channel_send(id, ChannelMessage::Int{-3}));
    EXPECT_EQ(channel_recv(id), ChannelMessage(ChannelMessage::Int{1}));
    EXPECT_EQ(channel_recv(id), ChannelMessage(ChannelMessage::Bool{true}));
    const ChannelMessage text = channel_recv(id);
    // as_str and as_int give a pointer to the payload only when the message holds that kind, and
    // null otherwise.
    ASSERT_NE(text.as_str(), nullptr);
    EXPECT_EQ(*text.as_str(), "h\xC3\xA9llo");
    EXPECT_EQ(text.as_int(), nullptr);
    const ChannelMessage last = channel_recv(id);
    ASSERT_NE(last.as_int(), nullptr);
    EXPECT_EQ(*last.as_int(), -3);
}

TEST(Channel, UnknownIdsAnswerAtOnce) {
    // 1000 past a freshly made id has no channel yet; 0 lies below the first id, and -1 is cast to
    // the id type.
    const auto past_last = channel_create() + 1000;
    for (const concurrency::ChannelId id :
         {concurrency::ChannelId{0}, past_last, static_cast<concurrency::ChannelId>(std::int64_t{-1})}) {
        EXPECT_EQ(channel_get(id), nullptr);
        EXPECT_EQ(channel_recv(id), kClosed);
        EXPECT_FALSE(channel_send(id, ChannelMessage::Int{1}));
        EXPECT_FALSE(channel_close(id));
    }
}

TEST(Channel, CloseOnceThenDrainInOrderThenClosedForever) {
    const auto id = channel_create();
    for (std::int64_t i = 1; i <= 3; ++i) EXPECT_TRUE(channel_send(id, ChannelMessage::Int{i}));
    // Only the first close succeeds; after it, sends fail, but the three queued messages still
    // arrive in order, and Closed follows on every later receive.
    EXPECT_TRUE(channel_close(id));
    EXPECT_FALSE(channel_close(id));
    EXPECT_FALSE(channel_send(id, ChannelMessage::Int{4}));
    for (std::int64_t i = 1; i <= 3; ++i) EXPECT_EQ(channel_recv(id), ChannelMessage(ChannelMessage::Int{i}));
    for (int i = 0; i < 3; ++i) EXPECT_EQ(channel_recv(id), kClosed);
    EXPECT_FALSE(channel_close(id));
    EXPECT_FALSE(channel_send(id, ChannelMessage::Int{5}));
}

TEST(Channel, ClosedChannelStaysRegisteredUntilDrained) {
    const auto id = channel_create();
    EXPECT_TRUE(channel_send(id, ChannelMessage::Str{"kept"}));
    EXPECT_TRUE(channel_close(id));
    // The closed channel keeps its registration while a message is still queued.
    ASSERT_NE(channel_get(id), nullptr);
    EXPECT_EQ(channel_recv(id), ChannelMessage(ChannelMessage::Str{"kept"}));
    EXPECT_EQ(channel_get(id), nullptr);  // drained: given back
    EXPECT_EQ(channel_recv(id), kClosed);

    const auto empty = channel_create();
    EXPECT_TRUE(channel_close(empty));
    EXPECT_EQ(channel_get(empty), nullptr);  // closed while empty: given back at once
    EXPECT_FALSE(channel_close(empty));
    EXPECT_EQ(channel_recv(empty), kClosed);
}

TEST(Channel, ReceiverBlockedOnAChannelGivenBackWakesClosed) {
    const auto id = channel_create();
    // The handle taken before the close keeps the channel object reachable after the registry
    // drops it, so finished() can be asked afterwards.
    const auto holder = channel_get(id);
    // Returns 1 only if the receiver wakes with Closed rather than a message.
    const auto receiver = thread_spawn([id] { return channel_recv(id).is_closed() ? std::int64_t{1} : 0; });
    EXPECT_TRUE(channel_close(id));
    EXPECT_EQ(thread_join(receiver), 1);
    EXPECT_EQ(channel_get(id), nullptr);
    EXPECT_TRUE(holder->finished());
}

TEST(Channel, ClosedIsNeverQueued) {
    // Used directly, without the registry. Sending the Closed value is refused, so no receiver can
    // take a queued message for a close.
    Channel channel;
    EXPECT_FALSE(channel.send(kClosed));
    EXPECT_TRUE(channel.send(ChannelMessage::Int{7}));
    EXPECT_EQ(channel.recv(), ChannelMessage(ChannelMessage::Int{7}));
}

TEST(Channel, BlockedReceiverWakesForASend) {
    const auto id = channel_create();
    const auto receiver = thread_spawn([id] {
        const ChannelMessage m = channel_recv(id);
        return m.as_int() ? *m.as_int() : std::int64_t{-100};
    });
    EXPECT_TRUE(channel_send(id, ChannelMessage::Int{42}));
    EXPECT_EQ(thread_join(receiver), 42);
}

TEST(Channel, EveryBlockedReceiverWakesForAClose) {
    // Repeated so that closes land at every point of the receivers' check-then-wait.
    for (int round = 0; round < 100; ++round) {
        const auto id = channel_create();
        std::vector<concurrency::ThreadId> receivers;
        for (int i = 0; i < 8; ++i) {
            receivers.push_back(
                thread_spawn([id] { return channel_recv(id).is_closed() ? std::int64_t{1} : 0; }));
        }
        EXPECT_TRUE(channel_close(id));
        for (const auto r : receivers) EXPECT_EQ(thread_join(r), 1);
    }
}

TEST(Channel, EachMessageWakesExactlyOneOfManyReceivers) {
    const auto id = channel_create();
    constexpr int kReceivers = 16;
    std::vector<concurrency::ThreadId> receivers;
    for (int i = 0; i < kReceivers; ++i) {
        receivers.push_back(thread_spawn([id] {
            const ChannelMessage m = channel_recv(id);
            return m.as_int() ? *m.as_int() : std::int64_t{-1};
        }));
    }
    // Each message holds one distinct bit, so 16 joined results OR to (1 << 16) - 1 = 65535 only
    // if each receiver got exactly one different message. A receiver that got no Int returns -1,
    // which ORs to -1 instead.
    for (int i = 0; i < kReceivers; ++i) EXPECT_TRUE(channel_send(id, ChannelMessage::Int{1 << i}));
    std::int64_t seen = 0;
    for (const auto r : receivers) seen |= thread_join(r);
    EXPECT_EQ(seen, (std::int64_t{1} << kReceivers) - 1);
}

TEST(Channel, TextsMoveBetweenThreadsIntact) {
    const auto id = channel_create();
    constexpr int kCount = 2000;
    const auto sender = thread_spawn([id] {
        for (int i = 0; i < kCount; ++i)
            channel_send(id, ChannelMessage::Str{std::string(i % 97, 'x') + std::to_string(i)});
        channel_close(id);
        return std::int64_t{0};
    });
    int i = 0;
    for (ChannelMessage m = channel_recv(id); !m.is_closed(); m = channel_recv(id), ++i) {
        ASSERT_NE(m.as_str(), nullptr);
        ASSERT_EQ(*m.as_str(), std::string(i % 97, 'x') + std::to_string(i));
    }
    EXPECT_EQ(i, kCount);
    EXPECT_EQ(thread_join(sender), 0);
}

// Senders race a close while receivers drain: every message whose send said
// true is received exactly once, no receiver gets a message after it has seen
// Closed, and no send succeeds once the close has returned.
TEST(Channel, CloseRacingSendsLosesNothingAndDeliversNothingAfterClosed) {
    for (int round = 0; round < 20; ++round) {
        const auto id = channel_create();
        constexpr int kSenders = 6;
        constexpr int kReceivers = 6;
        std::atomic<std::int64_t> received_sum{0};
        std::atomic<int> received{0};
        std::atomic<bool> closed{false};
        std::atomic<int> late_sends{0};

        std::vector<concurrency::ThreadId> senders;
        for (int s = 0; s < kSenders; ++s) {
            senders.push_back(thread_spawn([&, id, s] {
                std::int64_t sum = 0;
                for (std::int64_t n = 1;; ++n) {
                    // The flag is read before the send, and it is set only after channel_close has
                    // returned. A send that succeeds when it saw true therefore succeeded after
                    // the close.
                    const bool closed_before = closed.load();
                    // Sender s sends only values equal to s mod 6 (sender 2 sends 8, 14, 20 and so
                    // on), so values never collide between senders, and each sender's sum counts
                    // just the sends that succeeded.
                    const std::int64_t value = n * kSenders + s;
                    if (!channel_send(id, ChannelMessage::Int{value})) break;
                    if (closed_before) late_sends.fetch_add(1);
                    sum += value;
                }
                return sum;
            }));
        }
        std::vector<concurrency::ThreadId> receivers;
        for (int r = 0; r < kReceivers; ++r) {
            receivers.push_back(thread_spawn([&, id] {
                for (;;) {
                    const ChannelMessage m = channel_recv(id);
                    if (m.is_closed()) break;
                    received_sum.fetch_add(*m.as_int());
                    received.fetch_add(1);
                }
                // Closed is final for this receiver.
                for (int i = 0; i < 5; ++i) {
                    if (!channel_recv(id).is_closed()) return std::int64_t{1};
                }
                return std::int64_t{0};
            }));
        }
        while (received.load() < 2000) std::this_thread::yield();
        EXPECT_TRUE(channel_close(id));
        closed.store(true);

        std::int64_t sent_sum = 0;
        for (const auto s : senders) sent_sum += thread_join(s);
        for (const auto r : receivers) EXPECT_EQ(thread_join(r), 0) << "a message arrived after Closed";
        EXPECT_EQ(received_sum.load(), sent_sum);
        EXPECT_EQ(late_sends.load(), 0);
        // All receivers have drained the queue by now, so the id answers Closed.
        EXPECT_EQ(channel_recv(id), kClosed);
    }
}

}  // namespace
}  // namespace orlith
