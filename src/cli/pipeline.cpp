/*
 * Takes a source from file to exit status in three steps. load_and_check turns a path into a
 * type-checked Program, compile turns that into a BytecodeProgram, and run_on_machine executes the
 * image on an OrlithVM. The built-in functions are registered before the first execution in the
 * process. Each step writes its own error line, so a caller only tests for an empty optional or
 * status 1.
 */
#include "cli/pipeline.h"

#include <mutex>
#include <string>

#include "bytecode/compiler/compiler.h"
#include "cli/console_out.h"
#include "loader/loader.h"
#include "platform/fs.h"
#include "semantics/type_checker.h"
#include "vm/machine.h"
#include "vm_builtins/vm_builtins.h"

namespace orlith::cli {

std::optional<Program> load_and_check(std::string_view path) {
    Result<Program> program = loader::load_program(platform::path_from_utf8(path));
    if (!program) {
        write_err_line(program.error());
        return std::nullopt;
    }
    TypeChecker checker;
    // Only the checker's verdict is used; on success the loaded program is moved out as it was,
    // not a checked copy.
    if (auto checked = checker.check_program(program.value()); !checked) {
        write_err_line(checked.error().to_string());
        return std::nullopt;
    }
    return std::move(program).value();
}

std::optional<BytecodeProgram> compile(const Program& program) {
    Compiler compiler;
    Result<BytecodeProgram> image = compiler.compile_program(program);
    if (!image) {
        write_err_line("Bytecode compilation error: " + image.error());
        return std::nullopt;
    }
    return std::move(image).value();
}

std::uint8_t run_on_vm(const BytecodeProgram& program) {
    OrlithVM vm;
    return run_on_machine(vm, program);
}

std::uint8_t run_on_machine(OrlithVM& vm, const BytecodeProgram& program) {
    // call_once registers the built-ins on the first run only. This holds even when machines run
    // one after another or from several threads, and a later run never registers them twice.
    static std::once_flag registered;
    std::call_once(registered, vm_builtins::register_all);

    Result<std::int64_t, VmError> result = vm.execute(program);
    if (!result) {
        // Written without allocating: the failure may be one of memory,
        // which the program's globals still hold.
        const std::string_view parts[] = {VmError::kDisplayPrefix, result.error().message};
        runtime::write_stderr_line(parts);
        return 1;
    }
    // The exit status is the low byte of main's Int: 300 gives 44, -1 gives 255.
    return static_cast<std::uint8_t>(static_cast<std::uint64_t>(result.value()) & 0xFF);
}

}  // namespace orlith::cli
