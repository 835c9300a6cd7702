// Threads on the machine: the checks that no checked program can reach,
// threads that outlive the machine that spawned them, and many threads
// exchanging messages at once (this executable also runs under
// ThreadSanitizer, which sees any value shared between machines).
#include "concurrency/threads.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "address_space.h"
#include "call_builtin.h"
#include "compile_support.h"
#include "concurrency/channels.h"
#include "run_program.h"
#include "vm/machine.h"
#include "vm_builtins/vm_builtins.h"

namespace orlith::test {
namespace {

std::string failure(const VmBuiltinResult& r) { return r ? std::string("(no failure)") : r.error(); }

TEST(ThreadSpawn, ChecksItsArgumentsBeforeItNeedsAProgram) {
    OrlithVM fresh;  // has run nothing, so it holds no program
    EXPECT_EQ(failure(call_builtin(fresh, BuiltinId::thread_spawn, {})),
              "'thread_spawn' expects at least 1 argument");
    EXPECT_EQ(failure(call_builtin(fresh, BuiltinId::thread_spawn, {VmValue::make_int(42)})),
              "'thread_spawn' expects function name as String, got 'Int'");
    EXPECT_EQ(failure(call_builtin(fresh, BuiltinId::thread_spawn,
                                   {VmValue::make_string("worker"), VmValue::make_int(1)})),
              "'thread_spawn' requires an active bytecode program context");
}

TEST(ThreadSpawn, AThreadOutlivesTheMachineThatSpawnedIt) {
    const BytecodeProgram program = compile_ok(
        "struct Box:\n    v: Int\n"
        "fn triple(n: Int) -> Int:\n    return n * 3\n"
        "fn waits(ch: Int) -> Int:\n    return Box(triple(channel_recv_int(ch))).v\n"
        "fn start(ch: Int) -> Int:\n    return thread_spawn(\"waits\", ch)\n");
    const auto ch = static_cast<std::int64_t>(concurrency::channel_create());
    std::int64_t id = 0;
    {
        OrlithVM spawner;
        vm_builtins::register_all();
        auto spawned = spawner.execute_function(program, "start", VmValue::make_int(ch));
        ASSERT_TRUE(spawned) << spawned.error().display();
        id = spawned.value().as_int();
    }  // the spawner and its copy of the program are gone
    ASSERT_TRUE(concurrency::channel_send(static_cast<std::uint64_t>(ch), ChannelMessage::Int{7}));
    EXPECT_EQ(concurrency::thread_join(static_cast<std::uint64_t>(id)), 21);
}

TEST(ThreadSpawn, TheThreadsLinesGoToTheSpawnersSink) {
    // A spawned machine writes where its spawner writes (a test's capture),
    // printed lines and stand-in lines alike.
    const RunOutcome outcome = run_program(
        "fn quiet(n: Int) -> Int:\n    audio_stop_all()\n    print(\"in thread\", n)\n    return n\n"
        "print(thread_join(thread_spawn(\"quiet\", 5)))\n");
    EXPECT_EQ(outcome.error, "");
    EXPECT_EQ(outcome.sink, (std::vector<std::string>{"[AUDIO STOP ALL]", "in thread 5", "5"}));
}

#if defined(ORLITH_TEST_ADDRESS_LIMIT)
// The child process of the death test leaves less address space free than
// a thread's stack takes (half of its 1 MiB): the spawn is reported as a failed thread is, and
// the id joins as -1, once.
TEST(ThreadSpawnDeathTest, AThreadTheSystemCannotStartIsReportedAndJoinsAsMinusOne) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");  // a fresh process: no thread stacks kept for reuse
    auto spawn_without_room = [] {
        if (!limit_address_space(std::size_t{512} << 10)) std::exit(2);
        const RunOutcome outcome = run_program(
            "fn work(n: Int) -> Int:\n    return n\n"
            "let t = thread_spawn(\"work\", 1)\nprint(thread_join(t), thread_join(t))\n");
        if (outcome.error.empty() && outcome.sink == std::vector<std::string>{"-1 0"}) std::exit(0);
        std::fprintf(stderr, "error: %s, printed: %s\n", outcome.error.c_str(),
                     outcome.sink.empty() ? "" : outcome.sink[0].c_str());
        std::exit(1);
    };
    EXPECT_EXIT(spawn_without_room(), testing::ExitedWithCode(0),
                "^Thread error in 'work': VM runtime error: Cannot start thread: Resource temporarily unavailable\n$");
}
#endif

// 64 threads at once: 32 producers each send 3,125 distinct numbers and a
// text, 32 relays move the numbers to a second channel; the main machine
// takes all 100,000 and counts duplicates and gaps.
constexpr const char* kStress =
    "fn producer(packed: Int) -> Int:\n"
    "    let work = packed / 100\n"
    "    let index = packed % 100\n"
    "    let k = 0\n"
    "    while k < 3125:\n"
    "        channel_send_int(work, index * 3125 + k)\n"
    "        k = k + 1\n"
    "    channel_send_string(work + 2, \"producer \" + json_stringify_int(index))\n"
    "    return k\n"
    "fn relay(work: Int) -> Int:\n"
    "    let moved = 0\n"
    "    let v = channel_recv_int(work)\n"
    "    while v != -1:\n"
    "        channel_send_int(work + 1, v)\n"
    "        moved = moved + 1\n"
    "        v = channel_recv_int(work)\n"
    "    return moved\n"
    "fn main() -> Int:\n"
    "    let work = channel_new()\n"
    "    let results = channel_new()\n"
    "    let texts = channel_new()\n"
    "    let threads = []\n"
    "    for i in range(32):\n"
    "        push(threads, thread_spawn(\"producer\", work * 100 + i))\n"
    "        push(threads, thread_spawn(\"relay\", work))\n"
    "    let seen = array_new(100000, false)\n"
    "    let duplicates = 0\n"
    "    for i in range(100000):\n"
    "        let v = channel_recv_int(results)\n"
    "        if seen[v]:\n"
    "            duplicates = duplicates + 1\n"
    "        seen[v] = true\n"
    "    let missing = 0\n"
    "    for flag in seen:\n"
    "        if not flag:\n"
    "            missing = missing + 1\n"
    "    let text_bytes = 0\n"
    "    for i in range(32):\n"
    "        text_bytes = text_bytes + len(channel_recv_string(texts))\n"
    "        channel_send_int(work, -1)\n"
    "    let joined = 0\n"
    "    for t in threads:\n"
    "        joined = joined + thread_join(t)\n"
    "    print(duplicates, missing, text_bytes, joined)\n"
    "    return 0\n";

TEST(ThreadStress, SixtyFourMachinesLoseAndDuplicateNothing) {
    const RunOutcome outcome = run_program(kStress);
    EXPECT_EQ(outcome.error, "");
    // Texts: "producer 0".."producer 9" are 10 bytes, the other 22 are 11.
    // Joined: 100,000 sent by the producers plus 100,000 moved by the relays.
    EXPECT_EQ(outcome.sink, (std::vector<std::string>{"0 0 342 200000"}));
}

}  // namespace
}  // namespace orlith::test
