// Conversion, math and random-number built-ins for both engines
// (runtime/engine_builtins.h). All are lenient: a missing argument, or one
// the built-in does not read, is its default; none of them fails.
#pragma once

#include <array>

#include "runtime/engine_builtins.h"
#include "runtime/numbers.h"
#include "runtime/random.h"

namespace orlith::runtime::number_builtins {

template <class E>
EngineResult<E> to_float(MachineOf<E>&, ArgsOf<E> args) {
    return ValueOf<E>::make_float(number_arg(args, 0));
}

template <class E>
EngineResult<E> to_int(MachineOf<E>&, ArgsOf<E> args) {
    if (args.empty()) return ValueOf<E>::make_int(0);
    if (args[0].is_int()) return args[0];
    if (args[0].is_float()) return ValueOf<E>::make_int(float_to_int(args[0].as_float()));
    return ValueOf<E>::make_int(0);
}

// A Float is no Int here: abs of -2.5 is 0.
template <class E>
EngineResult<E> abs(MachineOf<E>&, ArgsOf<E> args) {
    return ValueOf<E>::make_int(math_abs(int_arg(args, 0)));
}

// The one-number functions, each as a handler of its own.
template <class E, double (*kFn)(double)>
EngineResult<E> unary(MachineOf<E>&, ArgsOf<E> args) {
    return ValueOf<E>::make_float(kFn(number_arg(args, 0)));
}

template <class E>
EngineResult<E> atan2(MachineOf<E>&, ArgsOf<E> args) {
    return ValueOf<E>::make_float(math_atan2(number_arg(args, 0), number_arg(args, 1)));
}

template <class E>
EngineResult<E> rand_int(MachineOf<E>&, ArgsOf<E> args) {
    return ValueOf<E>::make_int(math_rand_int(int_arg(args, 0, 0), int_arg(args, 1, 100)));
}

template <class E>
auto list() {
    using B = BuiltinId;
    return std::to_array<EngineBuiltin<E>>({
        {B::to_float, to_float<E>},
        {B::to_int, to_int<E>},
        {B::abs, abs<E>},
        {B::sqrt, unary<E, math_sqrt>},
        {B::sin, unary<E, math_sin>},
        {B::cos, unary<E, math_cos>},
        {B::tan, unary<E, math_tan>},
        {B::math_floor, unary<E, math_floor>},
        {B::math_ceil, unary<E, math_ceil>},
        {B::math_round, unary<E, math_round>},
        {B::math_atan2, atan2<E>},
        {B::math_rand_int, rand_int<E>},
        {B::math_rand_float, lenient_call<E, math_rand_float>},
    });
}

}  // namespace orlith::runtime::number_builtins
