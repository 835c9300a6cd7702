# Each Float operator applied to a to_float result inside range loops, in
# both orders (k op to_float(i + 1) and to_float(i) op k), a wide Int
# constant inside to_float, and division by a zero made a Float.

fn sums(n: Int) -> List[String]:
    let a = 0.0
    let b = 0.0
    let c = 0.0
    let d = 0.0
    for i in range(n):
        a = a + (2.0 + to_float(i + 1))
        b = b + (2.0 - to_float(i + 1))
        c = c + (2.0 * to_float(i + 1))
        d = d + (2.0 / to_float(i + 1))
    return [json_stringify_float(a), json_stringify_float(b), json_stringify_float(c), json_stringify_float(d)]

fn scaled(n: Int) -> List[String]:
    let a = 0.0
    let b = 0.0
    let c = 0.0
    let d = 0.0
    for i in range(n):
        a = a + (to_float(i) + 0.5)
        b = b + (to_float(i) - 0.5)
        c = c + (to_float(i) * 0.5)
        d = d + (to_float(i) / 0.5)
    return [json_stringify_float(a), json_stringify_float(b), json_stringify_float(c), json_stringify_float(d)]

fn main() -> Int:
    print(sums(4))
    print(scaled(4))
    let y = 0.0
    for i in range(3):
        y = y + 1.0 / to_float(i + 4294967296)
    print(y * 4294967296.0 > 2.99)
    print(1.0 / to_float(0), 0.0 / to_float(0))
    return 0

#> [18, -2, 20, 4.166666666666666]
#> [8, 4, 3, 12]
#> true
#> inf NaN
