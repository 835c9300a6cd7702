// The test suite's way to run a program on the tree-walking interpreter: it
// takes the words of `orlith run FILE ARGS...`, loads and checks the program
// with run's own stages and messages, interprets it on a thread with a
// program-sized stack and exits with the low byte of its result. An
// uncaught failure is printed on standard error and gives status 1. Not
// installed and not part of `orlith`.
#include <string>
#include <vector>

#include "cli/arguments.h"
#include "cli/cli.h"
#include "cli/console_out.h"
#include "cli/pipeline.h"
#include "interpreter/interpreter.h"
#include "platform/process.h"
#include "platform/thread.h"
#include "run_interpreter.h"

int main(int argc, char** argv) {
    using namespace orlith;
    platform::init_process();
    const std::vector<std::string> words(argv + 1, argv + argc);
    if (words.empty() || words[0] != "run") {
        cli::write_err_line("usage: orlith_interp_run run FILE [ARGS...]");
        return 2;
    }
    const std::span<const std::string> rest(words.data() + 1, words.size() - 1);
    Result<std::string> path = cli::resolve_target_or_entrypoint("run", cli::first_non_flag(rest));
    if (!path) {
        cli::write_err_line(path.error());
        return 1;
    }
    const std::optional<Program> program =
        platform::on_program_stack([&] { return cli::load_and_check(path.value()); });
    if (!program) return 1;
    Interpreter interpreter;
    return test::run_on_interpreter(interpreter, *program);
}
