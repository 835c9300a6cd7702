#include <string>
#include <vector>

#include "cli/cli.h"
#include "platform/process.h"

int main(int argc, char** argv) {
    // A closed standard output must end a write, not the process.
    orlith::platform::init_process();
    std::vector<std::string> arguments(argv + 1, argv + argc);
    return orlith::cli::run_cli(arguments);
}
