# Of two operands that may fail, or one that may fail before a call with an
# effect, the machine meets the left one first: its failure is the one
# caught, and the call after it never runs. Native code keeps that order.
#> caught: Index 10 out of bounds (len 1)
#> caught: Index 5 out of bounds (len 1)
#> caught: Key '3' not found in map
#> caught: Index 4 out of bounds (len 1)
#> 0
# differs: wording
#i> caught: Index 10 out of bounds for array of length 1
#i> caught: Index 5 out of bounds for array of length 1
#i> caught: Key '3' not found in map
#i> caught: Index 4 out of bounds for array of length 1
#i> 0

let calls = 0

fn noisy() -> Int:
    print("noisy ran")
    calls = calls + 1
    return 1

fn main() -> Int:
    let xs = [1]
    let ys = [1, 2]
    let m = {1: 10}
    try:
        print(xs[10] + noisy())
    catch e:
        print("caught:", e)
    try:
        let v = xs[5] + ys[7]
        print(v)
    catch e:
        print("caught:", e)
    try:
        let v = m[3] + xs[9]
        print(v)
    catch e:
        print("caught:", e)
    try:
        print(ys[1] / (calls - 1), xs[4])
    catch e:
        print("caught:", e)
    print(calls)
    return 0
