/*
 * Registers every built-in, compiles the text, and runs it on a new OrlithVM that writes into a
 * freshly made shared vector. It returns the run's value or its error message, together with the
 * lines the sink collected.
 */
#include "run_program.h"

#include <memory>

#include "compile_support.h"
#include "vm/machine.h"
#include "vm_builtins/vm_builtins.h"

namespace orlith::test {

RunOutcome run_program(std::string_view source) {
    vm_builtins::register_all();
    const BytecodeProgram program = compile_ok(source);
    auto sink = std::make_shared<std::vector<std::string>>();
    OrlithVM vm;
    vm.with_output_sink(sink);
    RunOutcome outcome;
    auto result = vm.execute(program);
    if (result) {
        outcome.result = result.value();
    } else {
        outcome.error = result.error().message;
    }
    // The sink is copied whether the run succeeded or failed, so lines written before an error are
    // still returned.
    outcome.sink = *sink;
    return outcome;
}

}  // namespace orlith::test
