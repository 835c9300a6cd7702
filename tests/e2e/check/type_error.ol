# check reports the first type error.
# command: check {file}
# exit: 1
#! Type error at 7:5: Return type mismatch: function expects Int, found String

fn main() -> Int:
    return "zero"
