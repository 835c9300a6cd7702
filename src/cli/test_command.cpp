// `test`: reads the options of a test run and hands them to the test runner.
#include <string>

#include "cli/arguments.h"
#include "cli/cli.h"
#include "platform/fs.h"
#include "test_runner/test_runner.h"

namespace orlith::cli {

// Options are read left to right, so a later flag overrides an earlier one: "--vm --interp" leaves
// use_vm false.
std::uint8_t run_test(std::span<const std::string> arguments) {
    TestRunner runner;
    const SplitArguments split = split_at_double_dash(arguments);
    const std::span<const std::string> options = split.options;
    for (std::size_t i = 0; i < options.size(); ++i) {
        const std::string& argument = options[i];
        if (argument == "--vm") {
            runner.use_vm = true;
        } else if (argument == "--interp" || argument == "--interpreter") {
            runner.use_vm = false;
        } else if (argument == "--nocapture") {
            runner.nocapture = true;
        } else if (argument == "-f" || argument == "--filter") {
            // The value after -f is consumed so it is not taken as the target; a trailing -f with
            // nothing after it is ignored.
            if (i + 1 < options.size()) runner.filter = options[++i];
        } else if (argument.starts_with('-')) {
            // Flags of other tools are ignored.
        } else {
            runner.target = platform::path_from_utf8(argument);
        }
    }
    // Operands after the double dash are applied after every option, so the last of them wins over
    // any bare target given earlier.
    for (const std::string& argument : split.operands) runner.target = platform::path_from_utf8(argument);
    return std::move(runner).run() ? 1 : 0;
}

}  // namespace orlith::cli
