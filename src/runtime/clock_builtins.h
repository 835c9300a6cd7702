// Clock and pause built-ins for both engines (runtime/engine_builtins.h):
// wall clocks since the Unix epoch, clocks since the machine was created
// (E::window(machine).created), and pauses. None of them fails.
#pragma once

#include <array>

#include "runtime/clock.h"
#include "runtime/engine_builtins.h"
#include "runtime/system.h"

namespace orlith::runtime::clock_builtins {

template <class E>
EngineResult<E> ticks_ms(MachineOf<E>& m, ArgsOf<E>) {
    return ValueOf<E>::make_int(elapsed_ms(E::window(m).created));
}

template <class E>
EngineResult<E> time_sec(MachineOf<E>& m, ArgsOf<E>) {
    return ValueOf<E>::make_float(elapsed_sec(E::window(m).created));
}

// An argument that is not an Int does not block.
template <class E>
EngineResult<E> pause_ms(MachineOf<E>&, ArgsOf<E> args) {
    sleep_ms(int_arg(args, 0));
    end_if_exit_requested();
    return ValueOf<E>::unit();
}

// "sleep" and "usleep" are reached through extern declarations and never block.
template <class E>
EngineResult<E> no_sleep(MachineOf<E>&, ArgsOf<E>) {
    return ValueOf<E>::make_int(0);
}

template <class E>
auto list() {
    using B = BuiltinId;
    return std::to_array<EngineBuiltin<E>>({
        {B::time_now_ms, lenient_call<E, time_now_ms>},
        {B::os_time_ms, lenient_call<E, time_now_ms>},
        {B::time_now_sec, lenient_call<E, time_now_sec>},
        {B::time_get_ticks_ms, ticks_ms<E>},
        {B::time_get_time_sec, time_sec<E>},
        {B::time_sleep_ms, pause_ms<E>},
        {B::sleep, no_sleep<E>},
        {B::usleep, no_sleep<E>},
    });
}

}  // namespace orlith::runtime::clock_builtins
