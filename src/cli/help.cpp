#include "cli/cli.h"
#include "cli/console_out.h"
#include "cli/help_text.h"

namespace orlith::cli {

void print_help() {
    for (const char* line : kHelpLines) write_out_line(line);
}

void print_version() { write_out_line(kVersionText); }

}  // namespace orlith::cli
