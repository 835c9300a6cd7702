// Threads and channels between interpreters (also under ThreadSanitizer).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "address_space.h"
#include "interpreter/symbols.h"
#include "support.h"

namespace orlith::test {
namespace {

TEST(Threads, SpawnJoinAndChannels) {
    const char* source =
        "fn double(n: Int) -> Int:\n    return n * 2\n"
        "fn producer(ch: Int) -> Int:\n    let i = 0\n    while i < 50:\n        channel_send_int(ch, i)\n        i = i + 1\n"
        "    channel_send_string(ch, \"done\")\n    return 0\n"
        "fn main() -> Int:\n    let id = thread_spawn(\"double\", 5)\n    print(thread_join(id), thread_join(id))\n"
        "    let ch = channel_new()\n    let t = thread_spawn(\"producer\", ch)\n    let sum = 0\n    let i = 0\n"
        "    while i < 50:\n        sum = sum + channel_recv_int(ch)\n        i = i + 1\n"
        "    print(sum, channel_recv_string(ch), thread_join(t))\n"
        "    print(channel_send_int(999999, 1), channel_close(ch), channel_close(ch))\n    return 0\n";
    EXPECT_EQ(run_text(source), "10 0\n1225 done 0\nfalse true false");
}

TEST(Threads, FailuresJoinAsMinusOne) {
    // The failing threads report on standard error; the joins give -1.
    const char* source =
        "let setting = 1\nfn none() -> Int:\n    return 1\nfn reads(n: Int) -> Int:\n    return setting\n"
        "fn nested(n: Int) -> Int:\n    return thread_join(thread_spawn(\"none\", 0))\n"
        "fn main() -> Int:\n    print(thread_join(thread_spawn(\"none\", 0)), thread_join(thread_spawn(\"missing\")), "
        "thread_join(thread_spawn(\"reads\", 1)), thread_join(thread_spawn(\"nested\", 1)))\n    return 0\n";
    testing::internal::CaptureStderr();
    const std::string out = run_text(source);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(out, "-1 -1 -1 -1");
    EXPECT_NE(err.find("Thread error in 'none': Runtime error: Function 'none' expects 0 arguments, but 1 were provided"),
              std::string::npos);
    EXPECT_NE(err.find("Thread error in 'missing': Runtime error: Function 'missing' not found in global scope"),
              std::string::npos);
    EXPECT_NE(err.find("Thread error in 'reads': Runtime error at 5:12: Undefined variable 'setting'"), std::string::npos);
    EXPECT_NE(err.find("Thread error in 'nested': Runtime error at 7:24: Cannot spawn thread: no active program context"),
              std::string::npos);
}

// A name given to thread_spawn is looked up, not kept: names no code uses
// (a program may make any number of them) leave nothing behind.
TEST(Threads, AnAbsentNameIsNotKept) {
    const char* source =
        "fn main() -> Int:\n    print(thread_join(thread_spawn(\"never_named_in_code_\" + json_stringify_int(7))))\n"
        "    return 0\n";
    testing::internal::CaptureStderr();
    EXPECT_EQ(run_text(source), "-1");
    EXPECT_NE(testing::internal::GetCapturedStderr().find("Function 'never_named_in_code_7' not found"),
              std::string::npos);
    EXPECT_FALSE(interpreter::find_symbol("never_named_in_code_7"));
}

#if defined(ORLITH_TEST_ADDRESS_LIMIT)
// The child process of the death test leaves less address space free than
// a thread's stack takes (2 of its 5 MiB): the spawn is reported as a failed thread is, and
// the id joins as -1, once.
TEST(ThreadsDeathTest, AThreadTheSystemCannotStartIsReportedAndJoinsAsMinusOne) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");  // a fresh process: no thread stacks kept for reuse
    auto spawn_without_room = [] {
        if (!limit_address_space(std::size_t{2} << 20)) std::exit(2);
        const std::string out = run_text(
            "fn work(n: Int) -> Int:\n    return n\n"
            "let t = thread_spawn(\"work\", 1)\nprint(thread_join(t), thread_join(t))\n");
        if (out == "-1 0") std::exit(0);
        std::fprintf(stderr, "printed: %s\n", out.c_str());
        std::exit(1);
    };
    EXPECT_EXIT(spawn_without_room(), testing::ExitedWithCode(0),
                "^Thread error in 'work': Runtime error: Cannot start thread: Resource temporarily unavailable\n$");
}
#endif

TEST(Threads, ManyThreadsAtOnce) {
    const char* source =
        "fn work(n: Int) -> Int:\n    let s = 0\n    for i in range(n):\n        s = s + i\n    return s\n"
        "fn main() -> Int:\n    let ids = []\n    for i in range(16):\n        push(ids, thread_spawn(\"work\", 1000))\n"
        "    let total = 0\n    for id in ids:\n        total = total + thread_join(id)\n    print(total)\n    return 0\n";
    EXPECT_EQ(run_text(source), "7992000");
}

}  // namespace
}  // namespace orlith::test
