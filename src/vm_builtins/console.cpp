// Console built-ins: output goes to the machine's output sink when it has
// one, else to standard output; input comes from its input sink when it has
// one, else from standard input.
#include <string>

#include "runtime/console.h"
#include "runtime/numbers.h"
#include "runtime/sinks.h"
#include "vm/builtin_table.h"
#include "vm/machine.h"
#include "vm_builtins/arguments.h"
#include "vm_builtins/vm_builtins.h"

namespace orlith::vm_builtins {
namespace {

VmBuiltinResult show(OrlithVM& vm, std::span<VmValue> args) {
    // Every argument's display is appended into one joined text, which is written as one line. The
    // call gives Unit, and with no arguments the joined list is empty.
    runtime::write_line(vm.output_sink(), runtime::join_displays(args, [](std::string& out, const VmValue& value) {
                   value.append_display(out);
               }));
    return VmValue::unit();
}

VmBuiltinResult puts(OrlithVM& vm, std::span<VmValue> args) {
    // Only the first argument's display is written, and an empty line when there is none. Unlike
    // show, this gives the Int 0.
    runtime::write_line(vm.output_sink(), args.empty() ? std::string() : args[0].display());
    return VmValue::make_int(0);
}

VmBuiltinResult enter(OrlithVM& vm, std::span<VmValue> args) {
    // A prompt is written with write_prompt only when an argument is given, before the line is
    // read from the input sink.
    if (!args.empty()) {
        runtime::write_prompt(vm.output_sink(), args[0].display());
    }
    return VmValue::make_string(runtime::read_line(vm.input_sink()));
}

VmBuiltinResult io_read_line(OrlithVM& vm, std::span<VmValue>) {
    return VmValue::make_string(runtime::read_line(vm.input_sink()));
}

VmBuiltinResult io_read_int(OrlithVM& vm, std::span<VmValue>) {
    // The line is read first and then handed to parse_int_line; any arguments are ignored.
    return VmValue::make_int(runtime::parse_int_line(runtime::read_line(vm.input_sink())));
}

VmBuiltinResult io_read_char(OrlithVM& vm, std::span<VmValue>) {
    return VmValue::make_string(runtime::read_char(vm.input_sink()));
}

}  // namespace

// show and print share one handler, as do enter and input.
void register_console() {
    vm::register_builtin(BuiltinId::show, show);
    vm::register_builtin(BuiltinId::print, show);
    vm::register_builtin(BuiltinId::puts, puts);
    vm::register_builtin(BuiltinId::enter, enter);
    vm::register_builtin(BuiltinId::input, enter);
    vm::register_builtin(BuiltinId::io_read_line, io_read_line);
    vm::register_builtin(BuiltinId::io_read_int, io_read_int);
    vm::register_builtin(BuiltinId::io_read_char, io_read_char);
}

}  // namespace orlith::vm_builtins
