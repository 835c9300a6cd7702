# Float stores into a list in a `for ... in range(n)` loop inside a function
# taking the list as a parameter: ten rounds of xs[i] = to_float(i) / 3.0 over
# a million elements, then the sum.

fn fill(xs: List[Float], n: Int):
    for i in range(n):
        xs[i] = to_float(i) / 3.0

fn main() -> Int:
    let n = 1000000
    let xs = array_new(n, 0.0)
    for round in range(10):
        fill(xs, n)
    let s = 0.0
    for i in range(n):
        s = s + xs[i]
    print(to_int(s))
    return 0
