// Operating-system built-ins for both engines (runtime/engine_builtins.h):
// platform texts, the current folder, the environment, child commands, the
// process and its command line. All are lenient except "os_sleep_ms"; none
// turns a system error into a failure. ("os_time_ms" is a clock built-in.)
#pragma once

#include <array>
#include <string_view>

#include "runtime/clock.h"
#include "runtime/engine_builtins.h"
#include "runtime/messages.h"
#include "runtime/system.h"

namespace orlith::runtime::system_builtins {

// Ends the process here: no later instruction or try block sees it.
template <class E>
EngineResult<E> exit(MachineOf<E>&, ArgsOf<E> args) {
    os_exit(int_arg(args, 0));
}

template <class E>
EngineResult<E> checked_sleep_ms(MachineOf<E>&, ArgsOf<E> args) {
    if (args.empty()) return err(msg::os_sleep_expects_ms());
    if (!args[0].is_int()) return err(msg::os_sleep_ms_type(args[0].type_name()));
    sleep_ms(args[0].as_int());
    return ValueOf<E>::unit();
}

template <class E>
auto list() {
    using B = BuiltinId;
    return std::to_array<EngineBuiltin<E>>({
        {B::os_name, lenient_call<E, os_name>},
        {B::os_family, lenient_call<E, os_family>},
        {B::os_arch, lenient_call<E, os_arch>},
        {B::path_sep, lenient_call<E, path_sep>},
        {B::line_sep, lenient_call<E, line_sep>},
        {B::os_get_cwd, lenient_call<E, os_get_cwd>},
        {B::os_get_env, lenient_call<E, os_get_env>},
        {B::os_set_env, lenient_call<E, os_set_env>},  // false when the system cannot hold the name or value,
        {B::os_exec, lenient_call<E, os_exec>},
        {B::os_get_pid, lenient_call<E, os_get_pid>},
        {B::os_exit, exit<E>},
        {B::os_sleep_ms, checked_sleep_ms<E>},
        {B::os_get_args, lenient_call<E, os_get_args>},
    });
}

}  // namespace orlith::runtime::system_builtins
