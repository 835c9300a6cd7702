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

// The fixed platform texts, each as a handler of its own.
template <class E, std::string_view (*kText)()>
EngineResult<E> platform_text(MachineOf<E>&, ArgsOf<E>) {
    return make_text<ValueOf<E>>(kText());
}

template <class E>
EngineResult<E> get_cwd(MachineOf<E>&, ArgsOf<E>) {
    return ValueOf<E>::make_string(os_get_cwd());
}

template <class E>
EngineResult<E> get_env(MachineOf<E>&, ArgsOf<E> args) {
    return ValueOf<E>::make_string(os_get_env(string_arg(args, 0)));
}

// A name or value the system cannot hold changes nothing and gives false.
template <class E>
EngineResult<E> set_env(MachineOf<E>&, ArgsOf<E> args) {
    return ValueOf<E>::make_bool(os_set_env(string_arg(args, 0), string_arg(args, 1)));
}

template <class E>
EngineResult<E> exec(MachineOf<E>&, ArgsOf<E> args) {
    return ValueOf<E>::make_int(os_exec(string_arg(args, 0)));
}

template <class E>
EngineResult<E> get_pid(MachineOf<E>&, ArgsOf<E>) {
    return ValueOf<E>::make_int(os_get_pid());
}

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
EngineResult<E> get_args(MachineOf<E>&, ArgsOf<E>) {
    return string_array<ValueOf<E>>(os_get_args());
}

template <class E>
auto list() {
    using B = BuiltinId;
    return std::to_array<EngineBuiltin<E>>({
        {B::os_name, platform_text<E, os_name>},
        {B::os_family, platform_text<E, os_family>},
        {B::os_arch, platform_text<E, os_arch>},
        {B::path_sep, platform_text<E, path_sep>},
        {B::line_sep, platform_text<E, line_sep>},
        {B::os_get_cwd, get_cwd<E>},
        {B::os_get_env, get_env<E>},
        {B::os_set_env, set_env<E>},
        {B::os_exec, exec<E>},
        {B::os_get_pid, get_pid<E>},
        {B::os_exit, exit<E>},
        {B::os_sleep_ms, checked_sleep_ms<E>},
        {B::os_get_args, get_args<E>},
    });
}

}  // namespace orlith::runtime::system_builtins
