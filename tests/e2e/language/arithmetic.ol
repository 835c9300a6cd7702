# Integer and float arithmetic, precedence, grouping, unary minus, wrapping.
# differs: native-display
#n> 14 20 -3 3 -1 1
#n> 3.5 0.5 2.5 2.0 -0.0
#n> 9223372036854775807 -9223372036854775808
#n> -9223372036854775808
#n> inf -inf NaN
#n> 7 -2
# native exit: 0
#> 14 20 -3 3 -1 1
#> 3.5 0.5 2.5 2 -0
#> 9223372036854775807 -9223372036854775808
#> -9223372036854775808
#> inf -inf NaN
#> 7 -2

fn main() -> Int:
    let seven = 7
    print(2 + 3 * 4, (2 + 3) * 4, -7 / 2, 7 / 2, -7 % 2, 7 % 3)
    print(1.5 + 2.0, 1.0 - 0.5, 5.0 / 2.0, 4.0 / 2.0, -0.0)
    let big = 9223372036854775807
    print(big, big + 1)
    print(-(big + 1))
    let zero = 0.0
    print(1.0 / zero, -1.0 / zero, zero / zero)
    print(seven, -(seven - 5))
    return 0
