# Conversions, math functions and random numbers on the virtual machine:
# rounding rules, saturation at the Int limits, and draws that stay inside
# their bounds.
# differs: native-display
#n> 4 -4 3 -3 0 0
#n> 9223372036854775807 -9223372036854775808 0 9223372036854775807 -9223372036854775808
#n> 9223372036854774784 -9223372036854775808
#n> 3.0 -7.0 -9223372036854775808.0 9.22337e+18 9007199254740992.0
#n> 5 5 0 0 1
#n> 4.0 1.41421 0.0 NaN inf
#n> 0.0 1.0 0.0 1.0 -1.0
#n> 0.785398 3.14159 -1.5708 0.0
#n> -2.0 -1.0 2.0 3.0 -0.0
#n> 1.0 3.0 -3.0 -1.0 1.0
#n> NaN inf -inf
#n> 5 9 -9223372036854775808
#n> dice faces seen: 6 outside: 0
#n> draws near the limits in range: 400
#n> floats in [0, 1): 2000 some below half: true
# native exit: 0

extern fn abs(x: Int) -> Int

fn power_of_ten(n: Int) -> Float:
    let value = 1.0
    for i in range(n):
        value = value * 10.0
    return value

fn main() -> Int:
    let smallest = -9223372036854775807 - 1
    let largest = 9223372036854775807
    let nan = sqrt(-1.0)
    let huge = power_of_ten(300)

    # to_int rounds halves away from zero, then saturates; NaN gives 0.
    print(to_int(3.7), to_int(-3.5), to_int(2.5), to_int(-2.5), to_int(0.49), to_int(-0.0))
    print(to_int(huge), to_int(0.0 - huge), to_int(nan), to_int(huge * huge), to_int(0.0 - huge * huge))
    print(to_int(9223372036854774784.0), to_int(-9223372036854775808.0))
    print(to_float(3), to_float(-7), to_float(smallest), to_float(largest), to_float(9007199254740993))

    # abs keeps the smallest Int as it is.
    print(abs(-5), abs(5), abs(0), abs(smallest), abs(smallest + 1))

    # Square root and trigonometry in radians.
    print(sqrt(16.0), sqrt(2.0), sqrt(0.0), nan, sqrt(huge * huge))
    print(sin(0.0), cos(0.0), tan(0.0), sin(1.5707963267948966), cos(3.141592653589793))
    print(math_atan2(1.0, 1.0), math_atan2(0.0, -1.0), math_atan2(-1.0, 0.0), math_atan2(0.0, 0.0))

    # Rounding to integral Floats.
    print(math_floor(-1.5), math_ceil(-1.5), math_floor(2.7), math_ceil(2.1), math_floor(-0.0))
    print(math_round(0.5), math_round(2.5), math_round(-2.5), math_round(-0.5), math_round(1.4999))
    print(math_round(nan), math_floor(huge * huge), math_ceil(0.0 - huge * huge))

    # math_rand_int returns min when min >= max; otherwise a value in [min, max].
    print(math_rand_int(5, 5), math_rand_int(9, 3), math_rand_int(smallest, smallest))
    let seen = array_new(7, 0)
    let outside = 0
    for i in range(2000):
        let roll = math_rand_int(1, 6)
        if roll < 1 or roll > 6:
            outside = outside + 1
        else:
            seen[roll] = seen[roll] + 1
    let faces = 0
    for face in range(1, 7):
        if seen[face] > 0:
            faces = faces + 1
    print("dice faces seen:", faces, "outside:", outside)
    let near_limits = 0
    for i in range(200):
        let r = math_rand_int(largest - 2, largest)
        if r >= largest - 2:
            near_limits = near_limits + 1
        let full = math_rand_int(smallest, largest)
        let low = math_rand_int(smallest, smallest + 1)
        if low == smallest or low == smallest + 1:
            near_limits = near_limits + 1
    print("draws near the limits in range:", near_limits)

    # math_rand_float lies in [0, 1).
    let floats_ok = 0
    let below_half = 0
    for i in range(2000):
        let f = math_rand_float()
        if f >= 0.0 and f < 1.0:
            floats_ok = floats_ok + 1
        if f < 0.5:
            below_half = below_half + 1
    print("floats in [0, 1):", floats_ok, "some below half:", below_half > 0 and below_half < 2000)
    return 0

#> 4 -4 3 -3 0 0
#> 9223372036854775807 -9223372036854775808 0 9223372036854775807 -9223372036854775808
#> 9223372036854774784 -9223372036854775808
#> 3 -7 -9223372036854776000 9223372036854776000 9007199254740992
#> 5 5 0 -9223372036854775808 9223372036854775807
#> 4 1.4142135623730951 0 NaN inf
#> 0 1 0 1 -1
#> 0.7853981633974483 3.141592653589793 -1.5707963267948966 0
#> -2 -1 2 3 -0
#> 1 3 -3 -1 1
#> NaN inf -inf
#> 5 9 -9223372036854775808
#> dice faces seen: 6 outside: 0
#> draws near the limits in range: 400
#> floats in [0, 1): 2000 some below half: true
