// Bytecode images through the reader and a cycle-limited run: whatever the
// bytes, the reader refuses them or the machine runs them to a result or an
// error.
#include <cstddef>
#include <cstdint>
#include <span>

#include "limited_run.h"

using namespace orlith;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::prepare_machine_harness();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto program = BytecodeProgram::decode(std::span<const std::uint8_t>(data, size));
    if (program) fuzz::run_limited(program.value());
    return 0;
}
