fn sq(x: Int) -> Int
    return x * x
