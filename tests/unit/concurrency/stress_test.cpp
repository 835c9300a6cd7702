/*
 * Stress test for the channel API: 32 producer threads spread 100,000 distinct integers over 8
 * channels while 32 consumers drain them, then the main thread checks counts, uniqueness and
 * per-producer order. Producers are joined first, channels closed next and consumers joined last,
 * so each consumer's loop ends on the closed message.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "concurrency/channels.h"
#include "concurrency/threads.h"

namespace orlith {
namespace {

using concurrency::ChannelId;
using concurrency::ThreadId;

// 32 producers and 32 consumers exchange 100,000 messages over 8 channels.
// Every message must arrive exactly once, and each consumer must see each
// producer's messages on one channel in the order they were sent.
TEST(ChannelStress, SixtyFourThreadsLoseAndDuplicateNothing) {
    constexpr int kProducers = 32;
    constexpr int kConsumers = 32;
    constexpr int kChannels = 8;
    constexpr int kMessages = 100'000;
    // 100,000 / 32 gives 3,125 messages per producer; the static_assert keeps that division exact,
    // so the producers together send exactly kMessages.
    constexpr int kPerProducer = kMessages / kProducers;
    static_assert(kMessages % kProducers == 0);

    std::vector<ChannelId> channels;
    for (int c = 0; c < kChannels; ++c) channels.push_back(concurrency::channel_create());

    // Each consumer writes only its own list; the join orders it before the checks.
    std::vector<std::vector<std::int64_t>> got(kConsumers);
    std::vector<ThreadId> consumers;
    for (int c = 0; c < kConsumers; ++c) {
        // Consumer c reads channel c % 8, so four consumers share each channel and compete for its
        // messages; the id is captured by value rather than read through the vector.
        consumers.push_back(concurrency::thread_spawn([&got, c, id = channels[c % kChannels]] {
            for (;;) {
                const ChannelMessage m = concurrency::channel_recv(id);
                if (m.is_closed()) break;
                got[c].push_back(*m.as_int());
            }
            return static_cast<std::int64_t>(got[c].size());
        }));
    }
    std::vector<ThreadId> producers;
    for (int p = 0; p < kProducers; ++p) {
        producers.push_back(concurrency::thread_spawn([&channels, p] {
            std::int64_t queued = 0;
            for (int i = 0; i < kPerProducer; ++i) {
                // Producer p sends p*3125 through p*3125+3124 (producer 2 sends 6250 to 9374), so
                // v / kPerProducer names the sender; the channel rotates with (p + i) % 8.
                const std::int64_t value = std::int64_t{p} * kPerProducer + i;
                queued +=
                    concurrency::channel_send(channels[(p + i) % kChannels], ChannelMessage::Int{value});
            }
            return queued;
        }));
    }

    std::int64_t queued = 0;
    for (const ThreadId p : producers) queued += concurrency::thread_join(p);
    EXPECT_EQ(queued, kMessages);
    // Closing only after every producer has joined means no send can follow a close.
    for (const ChannelId c : channels) EXPECT_TRUE(concurrency::channel_close(c));
    std::int64_t received = 0;
    for (const ThreadId c : consumers) received += concurrency::thread_join(c);
    EXPECT_EQ(received, kMessages);

    std::vector<int> seen(kMessages, 0);
    for (int c = 0; c < kConsumers; ++c) {
        // -1 sits below every value, so each producer's first message passes the order check.
        std::vector<std::int64_t> last_from(kProducers, -1);
        for (const std::int64_t v : got[c]) {
            ASSERT_GE(v, 0);
            ASSERT_LT(v, kMessages);
            ++seen[v];
            const auto producer = static_cast<std::size_t>(v / kPerProducer);
            EXPECT_GT(v, last_from[producer])
                << "consumer " << c << " got producer " << producer << " out of order";
            last_from[producer] = v;
        }
    }
    for (int v = 0; v < kMessages; ++v) ASSERT_EQ(seen[v], 1) << "message " << v;
}

}  // namespace
}  // namespace orlith
