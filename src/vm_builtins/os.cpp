// Operating-system built-ins: platform texts, the current folder, the
// environment, child commands, the process and its command line. All are
// lenient except "os_sleep_ms"; none turns a system error into a failure.
#include <string>

#include "runtime/clock.h"
#include "runtime/messages.h"
#include "runtime/system.h"
#include "vm/builtin_table.h"
#include "vm_builtins/arguments.h"
#include "vm_builtins/vm_builtins.h"

namespace orlith::vm_builtins {
namespace {

// The fixed platform texts, each as a handler of its own.
template <std::string_view (*kText)()>
VmBuiltinResult platform_text(OrlithVM&, std::span<VmValue>) {
    return VmValue::make_string(kText());
}

VmBuiltinResult os_get_cwd(OrlithVM&, std::span<VmValue>) {
    return VmValue::make_string(runtime::os_get_cwd());
}

VmBuiltinResult os_get_env(OrlithVM&, std::span<VmValue> args) {
    return VmValue::make_string(runtime::os_get_env(string_arg(args, 0)));
}

// A name or value the system cannot hold changes nothing and gives false.
VmBuiltinResult os_set_env(OrlithVM&, std::span<VmValue> args) {
    return VmValue::make_bool(runtime::os_set_env(string_arg(args, 0), string_arg(args, 1)));
}

VmBuiltinResult os_exec(OrlithVM&, std::span<VmValue> args) {
    return VmValue::make_int(runtime::os_exec(string_arg(args, 0)));
}

VmBuiltinResult os_get_pid(OrlithVM&, std::span<VmValue>) { return VmValue::make_int(runtime::os_get_pid()); }

// Ends the process here: no later instruction or try block sees it.
VmBuiltinResult os_exit(OrlithVM&, std::span<VmValue> args) { runtime::os_exit(int_arg(args, 0)); }

VmBuiltinResult os_sleep_ms(OrlithVM&, std::span<VmValue> args) {
    if (args.empty()) return err(runtime::msg::os_sleep_expects_ms());
    if (!args[0].is_int()) return err(runtime::msg::os_sleep_ms_type(args[0].type_name()));
    runtime::sleep_ms(args[0].as_int());
    return VmValue::unit();
}

VmBuiltinResult os_time_ms(OrlithVM&, std::span<VmValue>) {
    return VmValue::make_int(runtime::time_now_ms());
}

VmBuiltinResult os_get_args(OrlithVM&, std::span<VmValue>) { return string_array(runtime::os_get_args()); }

}  // namespace

void register_os() {
    vm::register_builtin(BuiltinId::os_name, platform_text<runtime::os_name>);
    vm::register_builtin(BuiltinId::os_family, platform_text<runtime::os_family>);
    vm::register_builtin(BuiltinId::os_arch, platform_text<runtime::os_arch>);
    vm::register_builtin(BuiltinId::path_sep, platform_text<runtime::path_sep>);
    vm::register_builtin(BuiltinId::line_sep, platform_text<runtime::line_sep>);
    vm::register_builtin(BuiltinId::os_get_cwd, os_get_cwd);
    vm::register_builtin(BuiltinId::os_get_env, os_get_env);
    vm::register_builtin(BuiltinId::os_set_env, os_set_env);
    vm::register_builtin(BuiltinId::os_exec, os_exec);
    vm::register_builtin(BuiltinId::os_get_pid, os_get_pid);
    vm::register_builtin(BuiltinId::os_exit, os_exit);
    vm::register_builtin(BuiltinId::os_sleep_ms, os_sleep_ms);
    vm::register_builtin(BuiltinId::os_time_ms, os_time_ms);
    vm::register_builtin(BuiltinId::os_get_args, os_get_args);
}

}  // namespace orlith::vm_builtins
