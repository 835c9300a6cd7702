// The system built-ins against the Win32 twins of the platform layer.
#include "runtime/system.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/spawn.h"

using namespace orlith;
using namespace orlith::runtime;

TEST(RuntimeSystem, PlatformTextsOnWindows) {
    EXPECT_EQ(os_name(), "windows");
    EXPECT_EQ(os_family(), "windows");
    EXPECT_EQ(path_sep(), "\\");
    EXPECT_EQ(line_sep(), "\r\n");
    // Only x86_64 is expected here, with no fallback for other architectures.
    EXPECT_EQ(os_arch(), "x86_64");
}

TEST(RuntimeSystem, ProcessFacts) {
    // The id is only required to be positive; it is not compared with a system call.
    EXPECT_GT(os_get_pid(), 0);
    EXPECT_EQ(os_get_cwd(), std::filesystem::current_path().string());
    const auto args = os_get_args();
    ASSERT_FALSE(args.empty());
    EXPECT_NE(args[0].find("runtime_tests"), std::string::npos);
}

TEST(RuntimeSystem, ExecRunsThroughCmd) {
    EXPECT_EQ(os_exec("exit 3"), 3);
    // cmd's exit /b sets the status without leaving an outer shell, and quoting with redirection
    // to NUL still succeeds.
    EXPECT_EQ(os_exec("exit /b 0"), 0);
    EXPECT_EQ(os_exec("echo a b \"c d\" > NUL"), 0);
    EXPECT_EQ(os_exec(std::string("exit 1\0 ", 8)), -1);  // a NUL cannot be passed on
    ASSERT_TRUE(os_set_env("ORLITH_RUNTIME_TEST_CHILD", "7"));
    // cmd expands %NAME% from the environment that the child inherits from this process.
    EXPECT_EQ(os_exec("exit %ORLITH_RUNTIME_TEST_CHILD%"), 7);
}

TEST(RuntimeSystem, ShellCommandIsCmdSlashC) {
    const auto words = platform::shell_command("echo hi");
    ASSERT_EQ(words.size(), 3u);
    // The directory of cmd.exe comes from the system, so only the file name at the end is checked.
    EXPECT_TRUE(words[0].ends_with("\\cmd.exe")) << words[0];
    EXPECT_EQ(words[1], "/C");
    EXPECT_EQ(words[2], "echo hi");
}

TEST(RuntimeSystem, SpawnCapturesBothStreamsAndStatus) {
    platform::SpawnOptions capture;
    capture.capture_output = true;
    auto r = platform::run_process(platform::shell_command("echo out& echo err 1>&2& exit 4"), capture);
    ASSERT_TRUE(r.ok()) << r.error();
    EXPECT_EQ(r->out, "out\r\n");
    // cmd keeps the space before 1>&2 as part of echo's text, so err ends in "err " then CRLF,
    // while "out" has no space because & follows it directly.
    EXPECT_EQ(r->err, "err \r\n");
    EXPECT_EQ(r->exit_code, 4);

    EXPECT_FALSE(platform::run_process({"Z:\\no\\such\\program.exe"}, capture).ok());
    EXPECT_FALSE(platform::run_process({}, capture).ok());
}
