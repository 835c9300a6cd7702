let g0 = 0

fn f1() -> Int:
    g0 = g0 + 1
    return g0

fn f2(p0: Int, p1: Int) -> Int:
    return p0 * 10 + p1

print(f1() - f1(), g0 + f1(), f2(f1(), f1()))
