// Time built-ins: wall clocks since the Unix epoch, clocks since the machine
// was created, and pauses. None of them fails.
#include "runtime/clock.h"
#include "vm/builtin_table.h"
#include "vm/machine.h"
#include "vm_builtins/arguments.h"
#include "vm_builtins/vm_builtins.h"

namespace orlith::vm_builtins {
namespace {

VmBuiltinResult time_now_ms(OrlithVM&, std::span<VmValue>) {
    return VmValue::make_int(runtime::time_now_ms());
}

VmBuiltinResult time_now_sec(OrlithVM&, std::span<VmValue>) {
    return VmValue::make_int(runtime::time_now_sec());
}

VmBuiltinResult time_get_ticks_ms(OrlithVM& vm, std::span<VmValue>) {
    return VmValue::make_int(runtime::elapsed_ms(vm.frame_buffer().created));
}

VmBuiltinResult time_get_time_sec(OrlithVM& vm, std::span<VmValue>) {
    return VmValue::make_float(runtime::elapsed_sec(vm.frame_buffer().created));
}

// An argument that is not an Int does not block.
VmBuiltinResult time_sleep_ms(OrlithVM&, std::span<VmValue> args) {
    runtime::sleep_ms(int_arg(args, 0));
    return VmValue::unit();
}

// "sleep" and "usleep" are reached through extern declarations and never block.
VmBuiltinResult no_sleep(OrlithVM&, std::span<VmValue>) { return VmValue::make_int(0); }

}  // namespace

void register_time() {
    vm::register_builtin(BuiltinId::time_now_ms, time_now_ms);
    vm::register_builtin(BuiltinId::time_now_sec, time_now_sec);
    vm::register_builtin(BuiltinId::time_get_ticks_ms, time_get_ticks_ms);
    vm::register_builtin(BuiltinId::time_get_time_sec, time_get_time_sec);
    vm::register_builtin(BuiltinId::time_sleep_ms, time_sleep_ms);
    vm::register_builtin(BuiltinId::sleep, no_sleep);
    vm::register_builtin(BuiltinId::usleep, no_sleep);
}

}  // namespace orlith::vm_builtins
