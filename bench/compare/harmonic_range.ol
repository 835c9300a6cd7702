# A Float sum in a `for ... in range(n)` loop inside a function: ten million
# rounds of s = s + 1.0 / to_float(i + 1), printed in units of 1e-6.

fn harmonic(n: Int) -> Float:
    let s = 0.0
    for i in range(n):
        s = s + 1.0 / to_float(i + 1)
    return s

fn main() -> Int:
    print(to_int(harmonic(10000000) * 1000000.0))
    return 0
