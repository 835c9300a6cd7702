// `check`: load and type-check, nothing else.
#include <string>

#include "cli/cli.h"
#include "cli/console_out.h"
#include "cli/pipeline.h"

namespace orlith::cli {

std::uint8_t check_file(std::string_view path) {
    if (!load_and_check(path)) return 1;
    write_out_line("Check passed: syntax and types valid for '" + std::string(path) + "'");
    return 0;
}

}  // namespace orlith::cli
