// Console built-ins: output goes to the machine's output sink when it has
// one, else to standard output; input comes from its input sink when it has
// one, else from standard input.
#include <string>

#include "runtime/console.h"
#include "runtime/numbers.h"
#include "vm/builtin_table.h"
#include "vm/machine.h"
#include "vm_builtins/arguments.h"
#include "vm_builtins/vm_builtins.h"

namespace orlith::vm_builtins {
namespace {

void write_line(OrlithVM& vm, std::string line) {
    if (const VmOutputSink& sink = vm.output_sink()) {
        sink->push_back(std::move(line));
    } else {
        runtime::write_stdout_line(std::move(line));
    }
}

std::string read_line(OrlithVM& vm) {
    if (const VmInputSink& sink = vm.input_sink()) {
        if (sink->empty()) return {};
        std::string line = std::move(sink->front());
        sink->pop_front();
        return line;
    }
    return runtime::read_stdin_line();
}

VmBuiltinResult show(OrlithVM& vm, std::span<VmValue> args) {
    write_line(vm, runtime::join_displays(args, [](std::string& out, const VmValue& value) {
                   value.append_display(out);
               }));
    return VmValue::unit();
}

VmBuiltinResult puts(OrlithVM& vm, std::span<VmValue> args) {
    write_line(vm, args.empty() ? std::string() : args[0].display());
    return VmValue::make_int(0);
}

VmBuiltinResult enter(OrlithVM& vm, std::span<VmValue> args) {
    if (!args.empty()) {
        std::string prompt = args[0].display();
        if (const VmOutputSink& sink = vm.output_sink()) {
            sink->push_back(std::move(prompt));
        } else {
            runtime::write_stdout_prompt(prompt);
        }
    }
    return VmValue::make_string(read_line(vm));
}

VmBuiltinResult io_read_line(OrlithVM& vm, std::span<VmValue>) {
    return VmValue::make_string(read_line(vm));
}

VmBuiltinResult io_read_int(OrlithVM& vm, std::span<VmValue>) {
    return VmValue::make_int(runtime::parse_int_line(read_line(vm)));
}

VmBuiltinResult io_read_char(OrlithVM& vm, std::span<VmValue>) {
    if (const VmInputSink& sink = vm.input_sink()) {
        if (sink->empty()) return VmValue::make_string("");
        std::string line = std::move(sink->front());
        sink->pop_front();
        return VmValue::make_string(runtime::first_character(line));
    }
    return VmValue::make_string(runtime::char_of_byte(runtime::read_stdin_byte()));
}

}  // namespace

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
