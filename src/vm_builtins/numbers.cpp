// Number built-ins: conversions, math functions and random numbers. All are
// lenient: a missing argument, or one the built-in does not read, is its
// default; none of them fails.
#include "runtime/numbers.h"

#include "runtime/random.h"
#include "vm/builtin_table.h"
#include "vm_builtins/arguments.h"
#include "vm_builtins/vm_builtins.h"

namespace orlith::vm_builtins {
namespace {

VmBuiltinResult to_float(OrlithVM&, std::span<VmValue> args) {
    return VmValue::make_float(number_arg(args, 0));
}

VmBuiltinResult to_int(OrlithVM&, std::span<VmValue> args) {
    if (args.empty()) return VmValue::make_int(0);
    if (args[0].is_int()) return args[0];
    if (args[0].is_float()) return VmValue::make_int(runtime::float_to_int(args[0].as_float()));
    return VmValue::make_int(0);
}

// A Float is no Int here: abs of -2.5 is 0.
VmBuiltinResult abs(OrlithVM&, std::span<VmValue> args) {
    return VmValue::make_int(runtime::math_abs(int_arg(args, 0)));
}

// The one-number functions, each as a handler of its own.
template <double (*kFn)(double)>
VmBuiltinResult unary(OrlithVM&, std::span<VmValue> args) {
    return VmValue::make_float(kFn(number_arg(args, 0)));
}

VmBuiltinResult math_atan2(OrlithVM&, std::span<VmValue> args) {
    return VmValue::make_float(runtime::math_atan2(number_arg(args, 0), number_arg(args, 1)));
}

VmBuiltinResult math_rand_int(OrlithVM&, std::span<VmValue> args) {
    return VmValue::make_int(runtime::math_rand_int(int_arg(args, 0, 0), int_arg(args, 1, 100)));
}

VmBuiltinResult math_rand_float(OrlithVM&, std::span<VmValue>) {
    return VmValue::make_float(runtime::math_rand_float());
}

}  // namespace

void register_numbers() {
    vm::register_builtin(BuiltinId::to_float, to_float);
    vm::register_builtin(BuiltinId::to_int, to_int);
    vm::register_builtin(BuiltinId::abs, abs);
    vm::register_builtin(BuiltinId::sqrt, unary<runtime::math_sqrt>);
    vm::register_builtin(BuiltinId::sin, unary<runtime::math_sin>);
    vm::register_builtin(BuiltinId::cos, unary<runtime::math_cos>);
    vm::register_builtin(BuiltinId::tan, unary<runtime::math_tan>);
    vm::register_builtin(BuiltinId::math_floor, unary<runtime::math_floor>);
    vm::register_builtin(BuiltinId::math_ceil, unary<runtime::math_ceil>);
    vm::register_builtin(BuiltinId::math_round, unary<runtime::math_round>);
    vm::register_builtin(BuiltinId::math_atan2, math_atan2);
    vm::register_builtin(BuiltinId::math_rand_int, math_rand_int);
    vm::register_builtin(BuiltinId::math_rand_float, math_rand_float);
}

}  // namespace orlith::vm_builtins
