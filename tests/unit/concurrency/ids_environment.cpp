/*
 * A Google Test global environment, registered during static initialisation, spawns and joins one
 * trivial thread and creates one channel in its SetUp, which runs once before any test; the two
 * accessors below return those ids.
 */
#include "ids_environment.h"

#include <gtest/gtest.h>

namespace orlith::test {
namespace {

concurrency::ThreadId g_first_thread_id = 0;
concurrency::ChannelId g_first_channel_id = 0;

class IdsEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        g_first_thread_id = concurrency::thread_spawn([] { return std::int64_t{0}; });
        concurrency::thread_join(g_first_thread_id);
        g_first_channel_id = concurrency::channel_create();
    }
};

// Google Test owns registered environments.
[[maybe_unused]] ::testing::Environment* const g_ids_environment =
    ::testing::AddGlobalTestEnvironment(new IdsEnvironment);

}  // namespace

concurrency::ThreadId first_thread_id() { return g_first_thread_id; }
concurrency::ChannelId first_channel_id() { return g_first_channel_id; }

}  // namespace orlith::test
