/*
 * Tests for the thread API: spawning and joining by id, results and failures passed through join,
 * threads that cannot start, error lines on stderr, stack size, concurrent joins, nested spawns,
 * and dropping or replacing ThreadHandle and platform::NativeThread. As these tests show, join
 * gives a body's int64 result once and then 0, and a body that throws or never started gives -1.
 */
#include "platform/thread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <span>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "concurrency/channels.h"
#include "concurrency/thread_error.h"
#include "concurrency/threads.h"
#include "ids_environment.h"

namespace orlith {
namespace {

using concurrency::thread_join;
using concurrency::thread_register;
using concurrency::thread_spawn;
using concurrency::ThreadHandle;
using concurrency::ThreadId;

// The environment's thread is id 1, and a channel created between two spawns leaves the thread ids
// consecutive, so channels and threads are numbered apart.
TEST(ThreadIds, FirstThreadIsOneAndIdsAreConsecutive) {
    EXPECT_EQ(test::first_thread_id(), 1u);
    const ThreadId a = thread_spawn([] { return std::int64_t{0}; });
    concurrency::channel_create();
    const ThreadId b = thread_spawn([] { return std::int64_t{0}; });
    EXPECT_EQ(b, a + 1);
    thread_join(a);
    thread_join(b);
}

TEST(Threads, JoinGivesTheResultOnceThenZero) {
    const ThreadId id = thread_spawn([] { return std::int64_t{5} * 2; });
    EXPECT_EQ(thread_join(id), 10);
    EXPECT_EQ(thread_join(id), 0);
}

// The extremes and -1, which join also gives for a failed thread, come back exactly as the body
// returned them.
TEST(Threads, ExtremeResultsPassThroughUnchanged) {
    for (const std::int64_t r : {std::numeric_limits<std::int64_t>::min(), std::int64_t{-1},
                                 std::numeric_limits<std::int64_t>::max()}) {
        EXPECT_EQ(thread_join(thread_spawn([r] { return r; })), r);
    }
}

// Id 0, an id far past the last one issued and -1 converted to ThreadId are all unknown, so join
// returns 0 without waiting, while the real thread still yields its 3.
TEST(Threads, JoiningAnIdNeverIssuedGivesZeroAtOnce) {
    const ThreadId last = thread_spawn([] { return std::int64_t{3}; });
    EXPECT_EQ(thread_join(0), 0);
    EXPECT_EQ(thread_join(last + 1000), 0);
    EXPECT_EQ(thread_join(static_cast<ThreadId>(std::int64_t{-1})), 0);
    EXPECT_EQ(thread_join(last), 3);
}

TEST(Threads, AnExceptionEndsOnlyThatThreadWithMinusOne) {
    const ThreadId failing = thread_spawn([]() -> std::int64_t { throw std::runtime_error("fault"); });
    // A thrown int, which is no std::exception, is caught too and gives -1; the third thread is
    // unaffected.
    const ThreadId odd = thread_spawn([]() -> std::int64_t { throw 42; });
    const ThreadId fine = thread_spawn([] { return std::int64_t{7}; });
    EXPECT_EQ(thread_join(failing), -1);
    EXPECT_EQ(thread_join(odd), -1);
    EXPECT_EQ(thread_join(fine), 7);
}

TEST(Threads, AThreadThatCannotStartGivesMinusOne) {
    // The start fails, yet the handle can still be registered: it gets a positive id, joins to -1,
    // and the body never sets ran.
    bool ran = false;
    // No system can reserve this much stack.
    ThreadHandle handle = ThreadHandle::start(
        [&ran] {
            ran = true;
            return std::int64_t{1};
        },
        std::size_t{1} << 62);
    EXPECT_FALSE(handle.started());
    EXPECT_FALSE(handle.start_error().empty());
    const ThreadId id = thread_register(std::move(handle));
    EXPECT_GT(id, 0u);
    EXPECT_EQ(thread_join(id), -1);
    EXPECT_FALSE(ran);
}

// A program's thread that the system cannot start is reported as a failed
// thread is, in the engine's display form; one that starts says nothing.
TEST(Threads, AProgramThreadThatCannotStartIsReported) {
    // The expected head shows the report is "Thread error in '<name>': " followed by
    // display("Cannot start thread: " + reason) and a line break.
    const auto display = [](std::string message) { return "Engine error: " + message; };
    bool ran = false;
    testing::internal::CaptureStderr();
    const ThreadId refused = concurrency::spawn_program_thread(
        "work",
        [&ran] {
            ran = true;
            return std::int64_t{1};
        },
        std::size_t{1} << 62, display);
    const std::string line = testing::internal::GetCapturedStderr();
    const std::string head = "Thread error in 'work': Engine error: Cannot start thread: ";
    EXPECT_EQ(line.substr(0, head.size()), head);
    EXPECT_GT(line.size(), head.size() + 1);  // the system's reason follows
    EXPECT_EQ(line.back(), '\n');
    EXPECT_EQ(thread_join(refused), -1);
    // Once joined, the failed thread reads as any joined id does: 0.
    EXPECT_EQ(thread_join(refused), 0);
    EXPECT_FALSE(ran);

    testing::internal::CaptureStderr();
    // A 1 MiB stack (1 << 20) starts, and a thread that starts writes nothing to stderr.
    const ThreadId started =
        concurrency::spawn_program_thread("work", [] { return std::int64_t{7}; }, std::size_t{1} << 20, display);
    EXPECT_EQ(thread_join(started), 7);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

// A failed thread's line, made of the error's parts without allocating,
// reads whole whatever its length: a short one goes out in one write, one
// past the writer's buffer in pieces.
TEST(Threads, AFailedThreadsLineHoldsEveryPart) {
    const std::string long_message(10000, 'm');
    struct Case {
        std::vector<std::string_view> parts;
        std::string expected;
    };
    // Two parts joined, no parts leaving just the prefix and line break, a 10,000-character part
    // longer than the writer's buffer, and five one-letter parts joined with no separator.
    const std::vector<Case> cases = {
        {{"VM runtime error: ", "Out of memory"}, "Thread error in 'grow': VM runtime error: Out of memory\n"},
        {{}, "Thread error in 'grow': \n"},
        {{"Runtime error: ", long_message}, "Thread error in 'grow': Runtime error: " + long_message + "\n"},
        {{"a", "b", "c", "d", "e"}, "Thread error in 'grow': abcde\n"},
    };
    for (const Case& c : cases) {
        testing::internal::CaptureStderr();
        concurrency::report_thread_error("grow", std::span<const std::string_view>(c.parts));
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.expected);
    }
    testing::internal::CaptureStderr();
    // The single-message overload writes a line of the same form.
    concurrency::report_thread_error("grow", "Engine error: failed");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Thread error in 'grow': Engine error: failed\n");
}

// Uses about 24 MiB of stack, far past the usual 8 MiB default. The frame is
// read after the call so the recursion cannot be turned into a loop.
std::int64_t deep(int depth) {
    volatile char frame[4096];
    frame[0] = static_cast<char>(depth & 1);
    if (depth == 0) return 0;
    const std::int64_t below = deep(depth - 1);
    // frame[0] holds depth & 1, so the last two terms cancel and each level adds 1: deep(6000)
    // returns 6000 after 6000 frames of 4096 bytes.
    return below + 1 + frame[0] - (depth & 1);
}

TEST(Threads, BodiesGetAStackForDeepRecursion) {
    // 64 << 20 is 64 MiB, well above the roughly 24 MiB that deep(6000) needs.
    EXPECT_GE(platform::kProgramThreadStackSize, std::size_t{64} << 20);
    EXPECT_EQ(thread_join(thread_spawn([] { return deep(6000); })), 6000);
}

TEST(Threads, ConcurrentJoinsOfOneIdGiveTheResultToExactlyOne) {
    for (int round = 0; round < 20; ++round) {
        std::atomic<bool> release{false};
        // The target spins until release, giving all four joiners time to reach join; one receives
        // 99 and the rest 0, so their sum is 99 in every round.
        const ThreadId target = thread_spawn([&release] {
            while (!release.load()) std::this_thread::yield();
            return std::int64_t{99};
        });
        std::vector<ThreadId> joiners;
        for (int i = 0; i < 4; ++i) joiners.push_back(thread_spawn([target] { return thread_join(target); }));
        release.store(true);
        std::int64_t total = 0;
        for (const ThreadId j : joiners) total += thread_join(j);
        EXPECT_EQ(total, 99);
    }
}

TEST(Threads, ThreadsSpawnAndJoinThreadsConcurrently) {
    constexpr int kParents = 32;
    constexpr int kChildren = 8;
    std::vector<ThreadId> parents;
    for (int p = 0; p < kParents; ++p) {
        parents.push_back(thread_spawn([p] {
            std::vector<ThreadId> children;
            for (int c = 0; c < kChildren; ++c) {
                children.push_back(thread_spawn([p, c] { return std::int64_t{p} * 100 + c; }));
            }
            std::int64_t sum = 0;
            for (const ThreadId c : children) sum += thread_join(c);
            return sum;
        }));
    }
    for (int p = 0; p < kParents; ++p) {
        // Parent p sums p*100 + c over c = 0..7, which is p*100*8 + 28; parent 3, for example,
        // returns 2428.
        EXPECT_EQ(thread_join(parents[p]),
                  std::int64_t{p} * 100 * kChildren + (kChildren - 1) * kChildren / 2);
    }
}

TEST(Threads, HandlesNeverJoinedAreDetachedNotFatal) {
    std::atomic<bool> done{false};
    {
        // The wait after the block keeps done alive until the body has stored to it, because the
        // dropped thread still refers to it.
        ThreadHandle handle = ThreadHandle::start([&done] {
            done.store(true);
            return std::int64_t{0};
        });
        ASSERT_TRUE(handle.started());
    }  // dropped unjoined: a std::thread here would end the process
    while (!done.load()) std::this_thread::yield();
}

TEST(NativeThread, MoveAssignmentDetachesTheOldThreadAndJoinsTheNew) {
    std::atomic<int> ran{0};
    auto first = platform::start_thread([&ran] { ran.fetch_add(1); });
    auto second = platform::start_thread([&ran] { ran.fetch_add(10); });
    ASSERT_TRUE(first.ok());
    ASSERT_TRUE(second.ok());
    // ran reaches 1 + 10 = 11 only once both bodies have run; the final wait covers the first
    // thread, which t.join() no longer waits for.
    platform::NativeThread t = std::move(first).value();
    t = std::move(second).value();
    EXPECT_TRUE(t.joinable());
    t.join();
    EXPECT_FALSE(t.joinable());
    t.join();  // harmless on an empty handle
    while (ran.load() != 11) std::this_thread::yield();
}

}  // namespace
}  // namespace orlith
