#include "run_interpreter.h"

#include <cstdio>

#include "cli/console_out.h"
#include "platform/thread.h"

namespace orlith::test {

std::uint8_t run_on_interpreter(Interpreter& interpreter, const Program& program) {
    std::uint8_t status = 1;
    Result<platform::NativeThread> thread = platform::start_thread([&] {
        const auto result = interpreter.interpret(program);
        if (!result) {
            // Written without allocating: the failure may be one of memory,
            // which the program's globals still hold.
            const RuntimeErrorParts parts(result.error());
            runtime::write_stderr_line(parts.parts());
            return;
        }
        status = static_cast<std::uint8_t>(static_cast<std::uint64_t>(result.value()) & 0xFF);
    });
    if (!thread) {
        cli::write_err_line("Error: cannot start the program thread: " + thread.error());
        return 1;
    }
    thread.value().join();
    std::fflush(stdout);
    return status;
}

}  // namespace orlith::test
