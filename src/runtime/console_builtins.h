// "show", "print", "puts", "enter", "input", "io_read_line", "io_read_int"
// and "io_read_char" for both engines (runtime/engine_builtins.h): output goes
// to the machine's output sink when it has one, else to standard output;
// input comes from its input sink when it has one, else from standard input.
#pragma once

#include <array>
#include <string>

#include "runtime/console.h"
#include "runtime/engine_builtins.h"
#include "runtime/numbers.h"
#include "runtime/sinks.h"

namespace orlith::runtime::console_builtins {

template <class E>
EngineResult<E> show(MachineOf<E>& m, ArgsOf<E> args) {
    write_line(m.output_sink(),
               join_displays(args, [](std::string& out, const ValueOf<E>& value) { value.append_display(out); }));
    return ValueOf<E>::unit();
}

template <class E>
EngineResult<E> puts(MachineOf<E>& m, ArgsOf<E> args) {
    write_line(m.output_sink(), args.empty() ? std::string() : args[0].display());
    return ValueOf<E>::make_int(0);
}

template <class E>
EngineResult<E> enter(MachineOf<E>& m, ArgsOf<E> args) {
    if (!args.empty()) write_prompt(m.output_sink(), args[0].display());
    return ValueOf<E>::make_string(read_line(m.input_sink()));
}

template <class E>
EngineResult<E> io_read_line(MachineOf<E>& m, ArgsOf<E>) {
    return ValueOf<E>::make_string(read_line(m.input_sink()));
}

template <class E>
EngineResult<E> io_read_int(MachineOf<E>& m, ArgsOf<E>) {
    return ValueOf<E>::make_int(parse_int_line(read_line(m.input_sink())));
}

template <class E>
EngineResult<E> io_read_char(MachineOf<E>& m, ArgsOf<E>) {
    return ValueOf<E>::make_string(read_char(m.input_sink()));
}

template <class E>
auto list() {
    using B = BuiltinId;
    return std::to_array<EngineBuiltin<E>>({
        {B::show, show<E>},
        {B::print, show<E>},
        {B::puts, puts<E>},
        {B::enter, enter<E>},
        {B::input, enter<E>},
        {B::io_read_line, io_read_line<E>},
        {B::io_read_int, io_read_int<E>},
        {B::io_read_char, io_read_char<E>},
    });
}

}  // namespace orlith::runtime::console_builtins
