# std:math on the virtual machine: its constants, integer helpers (with the
# wrapping power function) and its wrappers of the math built-ins.
# differs: native-display
#n> 3.14159 2.71828 3.0 3.0 3.0 -3.0 true
#n> 3 4 2.5 0.5
#n> -1 3 10 0 5
#n> 1024 1 -8 0 1000000000000000000
#n> -9223372036854775808 0 -6148914691236517205 1
#n> true false true false -1 0 1
#n> true true 4
# native exit: 0
include "std:math"

fn main() -> Int:
    print(PI, E, floor(PI), ceil(E), round(2.5), round(-2.5), atan2(1.0, 1.0) * 4.0 == PI)
    print(abs_int(-3), abs_int(4), abs_float(-2.5), abs_float(0.5))
    print(min_int(3, -1), max_int(3, -1), clamp_int(15, 0, 10), clamp_int(-5, 0, 10), clamp_int(5, 0, 10))
    print(pow_int(2, 10), pow_int(3, 0), pow_int(-2, 3), pow_int(5, -1), pow_int(10, 18))
    # Int multiplication wraps, and a huge exponent still ends quickly.
    print(pow_int(2, 63), pow_int(2, 64), pow_int(3, 9223372036854775807), pow_int(1, 9223372036854775807))
    print(is_even(4), is_even(-3), is_odd(-3), is_odd(0), sign_int(-9), sign_int(0), sign_int(12))
    let r = rand_int(10, 20)
    let f = rand_float()
    print(r >= 10 and r <= 20, f >= 0.0 and f < 1.0, rand_int(4, 4))
    return 0

#> 3.141592653589793 2.718281828459045 3 3 3 -3 true
#> 3 4 2.5 0.5
#> -1 3 10 0 5
#> 1024 1 -8 0 1000000000000000000
#> -9223372036854775808 0 -6148914691236517205 1
#> true false true false -1 0 1
#> true true 4
