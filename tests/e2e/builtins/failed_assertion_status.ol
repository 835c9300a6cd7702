# An uncaught assertion failure ends the run with status 1.
# exit: 1
#> checking
#! VM runtime error: Assertion failed: expected `4`, got `5` (2 + 2)

fn main() -> Int:
    print("checking")
    assert_eq(2 + 3, 4, "2 + 2")
    return 0
