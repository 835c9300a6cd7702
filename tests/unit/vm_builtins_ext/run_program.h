// Runs a program text on a fresh machine with an output sink.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace orlith::test {

struct RunOutcome {
    std::vector<std::string> sink;  // the lines of the machine's output sink
    std::int64_t result = 0;
    std::string error;  // the VmError message when the run failed
};

// Runs the program's top-level code (and main) with every built-in registered.
RunOutcome run_program(std::string_view source);

}  // namespace orlith::test
