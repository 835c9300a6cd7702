// Conversion, math and random-number built-ins (lenient).
#include "interpreter/builtins/arguments.h"
#include "interpreter/builtins/builtin_table.h"
#include "runtime/random.h"

namespace orlith::interpreter {
namespace {

// This reads the argument with number_arg, the same reading the unary math built-ins use below.
BuiltinResult to_float(Interpreter&, std::span<Value> args) { return Value::make_float(number_arg(args, 0)); }

BuiltinResult to_int(Interpreter&, std::span<Value> args) {
    // With no argument, the result is 0.
    if (args.empty()) return Value::make_int(0);
    // An Int is returned as the very same value, untouched.
    if (args[0].is_int()) return args[0];
    // Only a Float goes through runtime::float_to_int. How the fraction is dropped is that
    // function's rule.
    if (args[0].is_float()) return Value::make_int(runtime::float_to_int(args[0].as_float()));
    // Any other type gives 0, so to_int("5") is 0.
    return Value::make_int(0);
}

// A Float is no Int here: abs of -2.5 is 0.
BuiltinResult abs(Interpreter&, std::span<Value> args) { return Value::make_int(runtime::math_abs(int_arg(args, 0))); }

// One instance is made per runtime function, registered below for sqrt, sin, cos, tan, floor, ceil
// and round. Each takes its argument through number_arg and returns a Float.
template <double (*kFn)(double)>
BuiltinResult unary(Interpreter&, std::span<Value> args) {
    return Value::make_float(kFn(number_arg(args, 0)));
}

BuiltinResult math_atan2(Interpreter&, std::span<Value> args) {
    return Value::make_float(runtime::math_atan2(number_arg(args, 0), number_arg(args, 1)));
}

BuiltinResult math_rand_int(Interpreter&, std::span<Value> args) {
    // The bounds default to 0 and 100, so math_rand_int() is math_rand_int(0, 100). Whether 100
    // itself can come out is runtime::math_rand_int's rule.
    return Value::make_int(runtime::math_rand_int(int_arg(args, 0, 0), int_arg(args, 1, 100)));
}

// Any arguments are ignored.
BuiltinResult math_rand_float(Interpreter&, std::span<Value>) { return Value::make_float(runtime::math_rand_float()); }

}  // namespace

// Every math function with a double(double) shape shares the single unary template.
void register_numbers(BuiltinTable& t) {
    using B = BuiltinId;
    t[builtins::index(B::to_float)] = to_float;
    t[builtins::index(B::to_int)] = to_int;
    t[builtins::index(B::abs)] = abs;
    t[builtins::index(B::sqrt)] = unary<runtime::math_sqrt>;
    t[builtins::index(B::sin)] = unary<runtime::math_sin>;
    t[builtins::index(B::cos)] = unary<runtime::math_cos>;
    t[builtins::index(B::tan)] = unary<runtime::math_tan>;
    t[builtins::index(B::math_floor)] = unary<runtime::math_floor>;
    t[builtins::index(B::math_ceil)] = unary<runtime::math_ceil>;
    t[builtins::index(B::math_round)] = unary<runtime::math_round>;
    t[builtins::index(B::math_atan2)] = math_atan2;
    t[builtins::index(B::math_rand_int)] = math_rand_int;
    t[builtins::index(B::math_rand_float)] = math_rand_float;
}

}  // namespace orlith::interpreter
