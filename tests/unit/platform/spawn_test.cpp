/*
 * Tests run_process and program_on_path against the test child program. Every run is built from
 * two helpers: feeding(), which turns on output capture and byte input, and child(), which puts
 * the child program in front of its mode arguments. The cases cover several megabytes moving both
 * ways at once, empty and null-device input, a child that stops reading or never reads, the output
 * ceiling, and a PATH lookup.
 */
#include "platform/spawn.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/env.h"
#include "platform/fs.h"

using namespace orlith;

namespace {

// Moves the bytes into the options. Capture must be on, or the cases below would have no out or
// err to compare.
platform::SpawnOptions feeding(std::string bytes) {
    platform::SpawnOptions options;
    options.capture_output = true;
    options.stdin_mode = platform::StdinMode::bytes;
    options.stdin_bytes = std::move(bytes);
    return options;
}

// The test child program (tests/tools/test_child.cpp) in one of its modes.
std::vector<std::string> child(std::vector<std::string> args) {
    // The child program's path goes first, so the caller's words become the child's mode and its
    // parameters.
    args.insert(args.begin(), ORLITH_TEST_CHILD);
    return args;
}

TEST(RunProcess, FeedsStandardInputWhileDrainingOutputs) {
    // More than any pipe buffer holds, in both directions at once.
    std::string input(3 << 20, '\0');
    for (std::size_t i = 0; i < input.size(); ++i) input[i] = static_cast<char>(i * 31);
    const auto run = platform::run_process(child({"echo-both"}), feeding(input));
    ASSERT_TRUE(run.ok()) << run.error();
    EXPECT_EQ(run->exit_code, 0);
    EXPECT_TRUE(run->out == input);
    EXPECT_TRUE(run->err == input);
}

TEST(RunProcess, EmptyInputAndTheNullDevice) {
    const auto empty = platform::run_process(child({"cat"}), feeding(""));
    ASSERT_TRUE(empty.ok());
    EXPECT_EQ(empty->out, "");

    platform::SpawnOptions null_input;
    null_input.capture_output = true;
    null_input.stdin_mode = platform::StdinMode::null_device;
    // With the null device as input the child reaches end of input at once, so count prints 0.
    const auto null_run = platform::run_process(child({"count"}), null_input);
    ASSERT_TRUE(null_run.ok());
    EXPECT_EQ(null_run->exit_code, 0);
    EXPECT_EQ(null_run->out, "0\n");
}

TEST(RunProcess, ChildThatStopsReadingEarly) {
    // The child takes five bytes and quits while 4 MiB are still unsent. The run must still
    // succeed, with exactly those five bytes as output.
    const auto run = platform::run_process(child({"head", "5"}), feeding(std::string(4 << 20, 'x')));
    ASSERT_TRUE(run.ok()) << run.error();
    EXPECT_EQ(run->out, "xxxxx");
    // This child never reads its 1 MiB of input, yet the run still ends normally with the child's
    // own exit code.
    const auto ignoring = platform::run_process(child({"exit", "0"}), feeding(std::string(1 << 20, 'y')));
    ASSERT_TRUE(ignoring.ok());
    EXPECT_EQ(ignoring->exit_code, 0);
}

TEST(RunProcess, OutputPastTheCeilingIsCutOff) {
    platform::SpawnOptions options = feeding(std::string(4 << 20, 'z'));
    // With a 1 MiB ceiling on 4 MiB echoed back, output_overflow is set and no more than the
    // ceiling is kept.
    options.max_output = 1 << 20;
    const auto run = platform::run_process(child({"cat"}), options);
    ASSERT_TRUE(run.ok()) << run.error();
    EXPECT_TRUE(run->output_overflow);
    EXPECT_LE(run->out.size(), std::size_t{1} << 20);

    // A ceiling equal to the output size is not an overflow: all 4 MiB come back.
    options.max_output = 4 << 20;
    const auto whole = platform::run_process(child({"cat"}), options);
    ASSERT_TRUE(whole.ok());
    EXPECT_FALSE(whole->output_overflow);
    EXPECT_EQ(whole->out.size(), std::size_t{4} << 20);
}

TEST(ProgramOnPath, FindsOnlyProgramsInPathFolders) {
    const std::filesystem::path child_path(ORLITH_TEST_CHILD);
    // PATH is saved here and narrowed to the child's folder. It is restored, or unset if it had no
    // value, before any EXPECT runs, so a failed check does not leave the process with the
    // narrowed PATH.
    const std::optional<std::string> saved = platform::get_env("PATH");
    ASSERT_TRUE(platform::set_env("PATH", platform::path_to_utf8(child_path.parent_path())).ok());
    // stem() drops any extension, so the lookup has to find the program by its bare name.
    const bool found = platform::program_on_path(platform::path_to_utf8(child_path.stem()));
    const bool missing = platform::program_on_path("orlith-no-such-program");
    if (saved) {
        ASSERT_TRUE(platform::set_env("PATH", *saved).ok());
    } else {
        ASSERT_TRUE(platform::unset_env("PATH").ok());
    }
    EXPECT_TRUE(found);
    EXPECT_FALSE(missing);
}

}  // namespace
