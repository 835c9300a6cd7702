# An uncaught failure in a nested call ends the run with status 1.
# exit: 1
#> start
#! VM runtime error: Modulo by zero

fn remainder(a: Int, b: Int) -> Int:
    return a % b

fn main() -> Int:
    print("start")
    print(remainder(5, 0))
    print("not reached")
    return 0
