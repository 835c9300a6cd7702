#include <string>
#include <vector>

#include "cli/cli.h"
#include "platform/process.h"
#include "runtime/console.h"

int main(int argc, char** argv) {
    // A closed standard output must fail a write, not kill the process.
    orlith::platform::init_process();
    std::vector<std::string> arguments(argv + 1, argv + argc);
    const int status = orlith::cli::run_cli(arguments);
    // Output still buffered must reach its reader before the status says
    // the command worked.
    orlith::runtime::flush_stdout();
    return status;
}
