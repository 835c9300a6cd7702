# A built-in failure that no try block catches ends the run with the
# machine's error on standard error and status 1; output before it stays.

fn main() -> Int:
    let steps = range(3)
    print(steps)
    let bad = range(0, 10, 0)
    print("not reached", bad)
    return 0

# exit: 1
#> [0, 1, 2]
#! VM runtime error: 'range' step cannot be zero
