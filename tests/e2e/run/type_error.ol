# The first type error is printed and nothing runs.
# exit: 1
#! Type error at 7:5: Type mismatch: variable 'x' declared as Int, but initialized with String

fn main() -> Int:
    print("never printed")
    let x: Int = "text"
    return x
