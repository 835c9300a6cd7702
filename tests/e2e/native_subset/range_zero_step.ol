# A range with a step of zero fails as on the machine: caught by a try
# block, and uncaught it ends the run with status 1.
# exit: 1
#> caught: 'range' step cannot be zero
#> [10, 7, 4, 1]
#! VM runtime error: 'range' step cannot be zero

fn step() -> Int:
    return 0

fn main() -> Int:
    try:
        let r = range(0, 3, 0)
        print("not reached", len(r))
    catch e:
        print("caught: " + e)
    print(range(10, 0, -3))
    let bad = range(1, 5, step())
    print("not reached", len(bad))
    return 0
