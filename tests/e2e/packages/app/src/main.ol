include "ext:mathlib"

fn main() -> Int:
    print("2 + 3 =", add(2, 3))
    return 0
