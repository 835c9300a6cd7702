fn math_sq(x: Int) -> Int:
    return x * x
