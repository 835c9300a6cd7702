// `repl`: the interactive prompt. Its interpreter recurses once per call of
// the code typed, so the prompt runs on a thread with a program-sized stack.
#include <string>

#include "cli/cli.h"
#include "cli/console_out.h"
#include "platform/thread.h"
#include "repl/repl.h"

namespace orlith::cli {

std::uint8_t run_repl() {
    Result<platform::NativeThread> thread = platform::start_thread([] {
        Repl repl;
        repl.start();
    });
    if (!thread) {
        write_err_line("Error: cannot start the prompt's thread: " + thread.error());
        return 1;
    }
    thread.value().join();
    return 0;
}

}  // namespace orlith::cli
