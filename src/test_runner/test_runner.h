// The test runner behind `orlith test`: finds test files, loads and checks
// each once, and runs every test function in isolation, on a fresh engine
// with the file's program plus one call of that function.
//
//   TestRunner runner;
//   runner.filter = "parse";
//   bool failed = std::move(runner).run();   // prints results and a summary
#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orlith {

struct TestRunner {
    // A file, or a folder whose source files are the tests; without one, the
    // files under "tests" and the working folder's "test_*.ol" and "*_test.ol".
    std::optional<std::filesystem::path> target;
    // Only test functions whose names contain this text run.
    std::optional<std::string> filter;
    // The virtual machine (with a cycle limit); else the tree-walking interpreter.
    bool use_vm = true;
    // Let tests write to the console instead of capturing their output.
    bool nocapture = false;

    TestRunner with_target(std::string_view path) &&;
    TestRunner with_filter(std::string_view text) &&;

    // Runs every test and prints a line per test and a summary. True when
    // any test file or test failed, or the target does not exist.
    bool run() &&;

    // Appends every ".ol" file under `folder`, recursively, hidden and build
    // folders included, in the order the file system lists them.
    static void collect_ol_files(const std::filesystem::path& folder, std::vector<std::filesystem::path>& list);
};

namespace test_runner {

// The test functions of a file: top-level functions named longer than four
// bytes that begin with "test_" or end with "_test".
bool is_test_name(std::string_view name);

// An elapsed time in the largest unit it reaches (s, ms, µs, ns), with two
// decimals: "1.50ms", "12.00µs". The unit is chosen before rounding, so
// 999.999µs shows as "1000.00µs".
std::string format_duration(std::chrono::nanoseconds elapsed);

// How many cycles one test may run on the virtual machine.
inline constexpr std::uint64_t kCycleLimit = 10'000'000;

}  // namespace test_runner

}  // namespace orlith
