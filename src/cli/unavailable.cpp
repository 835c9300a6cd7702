/*
 * Reports on standard error that a command cannot run in this build and returns status 1.
 */
#include "cli/unavailable.h"

#include <string>

#include "cli/cli.h"
#include "cli/console_out.h"

namespace orlith::cli {

std::uint8_t report_unavailable(std::string_view command) {
    write_err_line("Error: the '" + std::string(command) + "' command is not available in this build");
    return 1;
}

}  // namespace orlith::cli
