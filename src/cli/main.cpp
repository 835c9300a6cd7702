#include <string>
#include <vector>

#include "cli/cli.h"
#include "platform/host.h"
#include "platform/process.h"
#include "platform/thread.h"
#include "runtime/console.h"

int main(int argc, char** argv) {
    // A closed standard output must fail a write, not kill the process.
    orlith::platform::init_process();
    std::vector<std::string> arguments = orlith::platform::program_arguments(argc, argv);
    const int status = orlith::platform::on_program_stack([&] { return orlith::cli::run_cli(arguments); });
    // Output still buffered must reach its reader before the status says
    // the command worked.
    orlith::runtime::flush_stdout();
    return status;
}
