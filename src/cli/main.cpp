#include <string>
#include <vector>

#include "cli/cli.h"
#include "platform/host.h"
#include "platform/process.h"

int main(int argc, char** argv) {
    // A closed standard output must end a write, not the process.
    orlith::platform::init_process();
    std::vector<std::string> arguments = orlith::platform::program_arguments(argc, argv);
    return orlith::cli::run_cli(arguments);
}
