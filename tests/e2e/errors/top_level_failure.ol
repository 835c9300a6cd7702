# A failure in a top-level statement stops the run before main.
# exit: 1
#! VM runtime error: Index 5 out of bounds (len 1)
# differs: wording
#i! Index 5 out of bounds for array of length 1
# interp exit: 1

let xs = [0]
print(xs[5])

fn main() -> Int:
    print("main never runs")
    return 0
