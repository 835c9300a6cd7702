// Console built-ins: output goes to the interpreter's output sink when it
// has one, else to standard output; input comes from its input sink when it
// has one, else from standard input.
#include "interpreter/builtins/arguments.h"
#include "interpreter/builtins/builtin_table.h"
#include "runtime/console.h"
#include "runtime/sinks.h"

namespace orlith::interpreter {
namespace {

BuiltinResult show(Interpreter& in, std::span<Value> args) {
    // All arguments are displayed and joined by `runtime::join_displays` into one line, so calling
    // with no arguments still writes a line.
    runtime::write_line(in.output_sink(), runtime::join_displays(args, [](std::string& out, const Value& value) {
                            value.append_display(out);
                        }));
    return Value::unit();
}

BuiltinResult puts(Interpreter& in, std::span<Value> args) {
    // Only the first argument is written, and none writes an empty line. Unlike `show`, it returns
    // the Int 0.
    runtime::write_line(in.output_sink(), args.empty() ? std::string() : args[0].display());
    return Value::make_int(0);
}

BuiltinResult enter(Interpreter& in, std::span<Value> args) {
    // A prompt is written only when an argument is given. The line is read whether or not there
    // was one.
    if (!args.empty()) runtime::write_prompt(in.output_sink(), args[0].display());
    return Value::make_string(runtime::read_line(in.input_sink()));
}

BuiltinResult io_read_line(Interpreter& in, std::span<Value>) {
    return Value::make_string(runtime::read_line(in.input_sink()));
}

BuiltinResult io_read_int(Interpreter& in, std::span<Value>) {
    // The read line is converted to an Int by `runtime::parse_int_line`.
    return Value::make_int(runtime::parse_int_line(runtime::read_line(in.input_sink())));
}

BuiltinResult io_read_char(Interpreter& in, std::span<Value>) {
    return Value::make_string(runtime::read_char(in.input_sink()));
}

}  // namespace

void register_console(BuiltinTable& t) {
    using B = BuiltinId;
    t[builtins::index(B::show)] = show;
    // `print` and `input` below are second names for `show` and `enter`.
    t[builtins::index(B::print)] = show;
    t[builtins::index(B::puts)] = puts;
    t[builtins::index(B::enter)] = enter;
    t[builtins::index(B::input)] = enter;
    t[builtins::index(B::io_read_line)] = io_read_line;
    t[builtins::index(B::io_read_int)] = io_read_int;
    t[builtins::index(B::io_read_char)] = io_read_char;
}

}  // namespace orlith::interpreter
