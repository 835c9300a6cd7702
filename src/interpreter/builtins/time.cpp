// Clock and pause built-ins.
#include "interpreter/builtins/arguments.h"
#include "interpreter/builtins/builtin_table.h"
#include "runtime/clock.h"

namespace orlith::interpreter {
namespace {

// This is wall-clock time from the runtime, not the time since the interpreter started.
BuiltinResult time_now_ms(Interpreter&, std::span<Value>) { return Value::make_int(runtime::time_now_ms()); }
// It reads the same clock as time_now_ms, in whole seconds.
BuiltinResult time_now_sec(Interpreter&, std::span<Value>) { return Value::make_int(runtime::time_now_sec()); }

BuiltinResult time_get_ticks_ms(Interpreter& in, std::span<Value>) {
    // It counts milliseconds from the interpreter's start_time, so each interpreter has its own
    // zero.
    return Value::make_int(runtime::elapsed_ms(in.start_time()));
}

BuiltinResult time_get_time_sec(Interpreter& in, std::span<Value>) {
    // It reads the same start point as time_get_ticks_ms, but returns a Float of seconds.
    return Value::make_float(runtime::elapsed_sec(in.start_time()));
}

BuiltinResult time_sleep_ms(Interpreter&, std::span<Value> args) {
    // This is lenient: a missing or non-Int argument goes to runtime::sleep_ms as 0, where
    // os_sleep_ms would fail.
    runtime::sleep_ms(int_arg(args, 0));
    return Value::unit();
}

// "sleep" and "usleep" are reached through extern declarations and never block.
BuiltinResult no_sleep(Interpreter&, std::span<Value>) { return Value::make_int(0); }

}  // namespace

// os_time_ms is a second name for time_now_ms. sleep and usleep share no_sleep.
void register_time(BuiltinTable& t) {
    using B = BuiltinId;
    t[builtins::index(B::time_now_ms)] = time_now_ms;
    t[builtins::index(B::os_time_ms)] = time_now_ms;
    t[builtins::index(B::time_now_sec)] = time_now_sec;
    t[builtins::index(B::time_get_ticks_ms)] = time_get_ticks_ms;
    t[builtins::index(B::time_get_time_sec)] = time_get_time_sec;
    t[builtins::index(B::time_sleep_ms)] = time_sleep_ms;
    t[builtins::index(B::sleep)] = no_sleep;
    t[builtins::index(B::usleep)] = no_sleep;
}

}  // namespace orlith::interpreter
