#include <cstdio>

#include "cli/cli.h"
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

}  // namespace orlith::cli
