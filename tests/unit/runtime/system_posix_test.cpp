// The system built-ins against the POSIX twins of the platform layer.
#include "runtime/system.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <string>
#include <thread>
#include <unistd.h>

#include "platform/env.h"
#include "platform/spawn.h"

using namespace orlith;
using namespace orlith::runtime;

// Each text is compared exactly; os_arch is pinned to a name only on the two architectures the
// preprocessor recognises, and on any other it only has to be non-empty.
TEST(RuntimeSystem, PlatformTextsOnLinux) {
    EXPECT_EQ(os_name(), "linux");
    EXPECT_EQ(os_family(), "unix");
    EXPECT_EQ(path_sep(), "/");
    EXPECT_EQ(line_sep(), "\n");
#if defined(__x86_64__)
    EXPECT_EQ(os_arch(), "x86_64");
#elif defined(__aarch64__)
    EXPECT_EQ(os_arch(), "aarch64");
#endif
    EXPECT_FALSE(os_arch().empty());
}

TEST(RuntimeSystem, ProcessFacts) {
    // os_get_pid gives the same id as getpid, widened to a 64-bit signed integer, and os_get_cwd
    // gives the same path text as the standard library.
    EXPECT_EQ(os_get_pid(), static_cast<std::int64_t>(::getpid()));
    EXPECT_EQ(os_get_cwd(), std::filesystem::current_path().string());
    const auto args = os_get_args();
    ASSERT_FALSE(args.empty());
    // The first argument is the running test binary's path, so this holds only while the binary's
    // name contains runtime_tests.
    EXPECT_NE(args[0].find("runtime_tests"), std::string::npos);
}

TEST(RuntimeSystem, ExecReturnsExitStatus) {
    // os_exec hands the text to the shell and returns the shell's exit status; the empty command
    // is a no-op that succeeds with status 0.
    EXPECT_EQ(os_exec("exit 3"), 3);
    EXPECT_EQ(os_exec("true"), 0);
    EXPECT_EQ(os_exec(""), 0);
    // The shell kills itself with signal 9, and os_exec reports it the way shells do, as 128 + 9 =
    // 137, not as a raw wait status.
    EXPECT_EQ(os_exec("kill -9 $$"), 128 + 9);
    EXPECT_EQ(os_exec(std::string("exit 1\0 ", 8)), -1);  // a NUL cannot be passed on
}

TEST(RuntimeSystem, ExecSeesEnvironmentSetBefore) {
    ASSERT_TRUE(os_set_env("ORLITH_RUNTIME_TEST_CHILD", "7"));
    // The variable set in this process before the call is inherited by the shell, which expands it
    // into the exit status 7.
    EXPECT_EQ(os_exec("exit $ORLITH_RUNTIME_TEST_CHILD"), 7);
}

TEST(RuntimeSystem, SpawnPassesArgumentsWithoutAShell) {
    platform::SpawnOptions capture;
    capture.capture_output = true;
    // Each vector element reaches the program untouched as one argument: the space stays inside
    // its word, and neither $HOME nor the quotes are expanded, so echo prints them literally.
    auto r = platform::run_process({"/bin/echo", "a b", "$HOME", "'q'"}, capture);
    ASSERT_TRUE(r.ok()) << r.error();
    EXPECT_EQ(r->exit_code, 0);
    EXPECT_EQ(r->out, "a b $HOME 'q'\n");
    EXPECT_EQ(r->err, "");

    // A word without a slash is searched for on PATH.
    auto found = platform::run_process({"echo", "on PATH"}, capture);
    ASSERT_TRUE(found.ok()) << found.error();
    EXPECT_EQ(found->out, "on PATH\n");

    // With capture_output the two streams are kept apart, and the exit status comes back beside
    // them.
    auto both = platform::run_process({"/bin/sh", "-c", "echo out; echo err >&2; exit 4"}, capture);
    ASSERT_TRUE(both.ok());
    EXPECT_EQ(both->out, "out\n");
    EXPECT_EQ(both->err, "err\n");
    EXPECT_EQ(both->exit_code, 4);
}

TEST(RuntimeSystem, SpawnLargeOutputOnBothStreams) {
    platform::SpawnOptions capture;
    capture.capture_output = true;
    // More than a pipe buffer on each stream: reading must not deadlock.
    auto r = platform::run_process(
        {"/bin/sh", "-c", "i=0; while [ $i -lt 20000 ]; do echo 0123456789; echo abcdefghij >&2; i=$((i+1)); done"},
        capture);
    ASSERT_TRUE(r.ok());
    // 20000 lines of ten characters plus a newline make 11 × 20000 = 220000 bytes on each stream.
    EXPECT_EQ(r->out.size(), 220000u);
    EXPECT_EQ(r->err.size(), 220000u);
}

TEST(RuntimeSystem, SpawnWorkingDirAndFailures) {
    platform::SpawnOptions opts;
    opts.capture_output = true;
    opts.working_dir = "/";
    auto r = platform::run_process({"/bin/pwd"}, opts);
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r->out, "/\n");

    auto missing = platform::run_process({"/no/such/program"}, opts);
    ASSERT_FALSE(missing.ok());
    // A program that cannot be started gives an error result carrying the system's message, not an
    // exit code; an empty argument vector is an error too.
    EXPECT_EQ(missing.error(), "No such file or directory");
    EXPECT_FALSE(platform::run_process({}, opts).ok());
}

TEST(RuntimeSystem, ChildGetsDefaultSigpipe) {
    // We ignore SIGPIPE for ourselves; a child writing into a closed pipe
    // must still be ended by it, as in any shell.
    std::signal(SIGPIPE, SIG_IGN);
    platform::SpawnOptions capture;
    capture.capture_output = true;
    // head exits after one line, so yes then writes into a closed pipe; an empty err shows that
    // the signal ended it rather than a reported write failure.
    auto r = platform::run_process({"/bin/sh", "-c", "yes | head -n 1"}, capture);
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r->out, "y\n");
    EXPECT_EQ(r->err, "");
}

TEST(RuntimeSystem, ShellCommandIsBinSh) {
    // The shell is fixed at /bin/sh with -c, and the whole command stays one word.
    EXPECT_EQ(platform::shell_command("echo hi"), (std::vector<std::string>{"/bin/sh", "-c", "echo hi"}));
}

TEST(RuntimeSystemDeathTest, ExitEndsProcessWithLow32Bits) {
    EXPECT_EXIT(os_exit(7), ::testing::ExitedWithCode(7), "");
    // 0x100000003 cut to its low 32 bits is 3, so the high bits of the argument never reach the
    // exit status.
    EXPECT_EXIT(os_exit(0x100000003LL), ::testing::ExitedWithCode(3), "");
}
