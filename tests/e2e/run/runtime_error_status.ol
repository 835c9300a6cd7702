# An uncaught failure prints the machine's message and exits with 1; output
# printed before it stays.
# exit: 1
#> before
#! VM runtime error: Division by zero
# differs: wording
#i> before
#i! Integer division by zero
# interp exit: 1

fn main() -> Int:
    print("before")
    let zero = 0
    print(10 / zero)
    return 0
