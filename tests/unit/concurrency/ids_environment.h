// The first thread and channel ids, taken before any test runs so that tests
// can check that both counters start at 1 whatever order the tests run in.
#pragma once

#include "concurrency/channels.h"
#include "concurrency/threads.h"

namespace orlith::test {

concurrency::ThreadId first_thread_id();
concurrency::ChannelId first_channel_id();

}  // namespace orlith::test
