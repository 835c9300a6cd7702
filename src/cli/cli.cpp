/*
 * Prints help or version on standard output and flushes it right away, so the text is out before
 * anything later goes to standard error. Only the help and version words are recognised here; any
 * other first word is reported as unknown.
 */
#include "cli/cli.h"

#include <cstdio>
#include <string_view>

#include "cli/help_text.h"

namespace orlith::cli {

void print_help() {
    for (const char* line : kHelpLines) std::printf("%s\n", line);
    std::fflush(stdout);
}

void print_version() {
    std::printf("%s\n", kVersionText);
    std::fflush(stdout);
}

std::uint8_t run_cli(std::span<const std::string> arguments) {
    // An empty command line counts as asking for help and ends with status 0.
    if (arguments.empty()) {
        print_help();
        return 0;
    }
    const std::string_view word = arguments[0];
    if (word == "help" || word == "-h" || word == "--help") {
        print_help();
        return 0;
    }
    if (word == "version" || word == "-V" || word == "--version") {
        print_version();
        return 0;
    }
    // The unknown word is echoed in quotes, and status 1 tells the shell the command failed.
    std::fprintf(stderr, "Error: Unknown command '%s'\nRun 'orlith --help' for usage.\n",
                 std::string(word).c_str());
    return 1;
}

}  // namespace orlith::cli
