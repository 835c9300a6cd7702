# The same matrix product with `while` loops.

fn main() -> Int:
    let n = 160
    let a = array_new(n * n, 0.0)
    let b = array_new(n * n, 0.0)
    let c = array_new(n * n, 0.0)
    let i = 0
    while i < n:
        let j = 0
        while j < n:
            a[i * n + j] = to_float((i + j) % 7)
            b[i * n + j] = to_float((i * j) % 5)
            j = j + 1
        i = i + 1
    i = 0
    while i < n:
        let j = 0
        while j < n:
            let sum = 0.0
            let k = 0
            while k < n:
                sum = sum + a[i * n + k] * b[k * n + j]
                k = k + 1
            c[i * n + j] = sum
            j = j + 1
        i = i + 1
    let trace = 0.0
    i = 0
    while i < n:
        trace = trace + c[i * n + i]
        i = i + 1
    print(trace)
    return 0
