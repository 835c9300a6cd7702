# Orlith Standard Math Library

let PI = 3.141592653589793
let E = 2.718281828459045

fn abs_int(x: Int) -> Int:
    if x < 0:
        return -x
    return x

fn abs_float(x: Float) -> Float:
    if x < 0.0:
        return -x
    return x

fn min_int(a: Int, b: Int) -> Int:
    if a <= b:
        return a
    return b

fn max_int(a: Int, b: Int) -> Int:
    if a >= b:
        return a
    return b

fn clamp_int(val: Int, min_val: Int, max_val: Int) -> Int:
    if val < min_val:
        return min_val
    if val > max_val:
        return max_val
    return val

fn pow_int(base: Int, exp: Int) -> Int:
    if exp < 0:
        return 0
    # Square-and-multiply: Int multiplication wraps, so this gives the same
    # result as multiplying exp times, in a number of steps that follows the
    # exponent's bit length rather than its value.
    let result = 1
    let factor = base
    let e = exp
    while e > 0:
        if e % 2 == 1:
            result = result * factor
        e = e / 2
        if e > 0:
            factor = factor * factor
    return result

fn is_even(n: Int) -> Bool:
    return n % 2 == 0

fn is_odd(n: Int) -> Bool:
    return n % 2 != 0

fn sign_int(n: Int) -> Int:
    if n > 0:
        return 1
    if n < 0:
        return -1
    return 0

fn floor(x: Float) -> Float:
    return math_floor(x)

fn ceil(x: Float) -> Float:
    return math_ceil(x)

fn round(x: Float) -> Float:
    return math_round(x)

fn atan2(y: Float, x: Float) -> Float:
    return math_atan2(y, x)

fn rand_int(min: Int, max: Int) -> Int:
    return math_rand_int(min, max)

fn rand_float() -> Float:
    return math_rand_float()
