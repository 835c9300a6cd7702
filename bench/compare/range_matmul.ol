# Dense matrix product, n = 160, Floats in flat lists, three nested
# `for ... in range(n)` loops; prints the trace.

fn main() -> Int:
    let n = 160
    let a = array_new(n * n, 0.0)
    let b = array_new(n * n, 0.0)
    let c = array_new(n * n, 0.0)
    for i in range(n):
        for j in range(n):
            a[i * n + j] = to_float((i + j) % 7)
            b[i * n + j] = to_float((i * j) % 5)
    for i in range(n):
        for j in range(n):
            let sum = 0.0
            for k in range(n):
                sum = sum + a[i * n + k] * b[k * n + j]
            c[i * n + j] = sum
    let trace = 0.0
    for i in range(n):
        trace = trace + c[i * n + i]
    print(trace)
    return 0
