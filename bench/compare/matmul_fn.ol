# Dense matrix product, n = 200, as the docs teach it: Floats in flat lists
# made with array_new, each step a function taking the lists as parameters,
# `for ... in range(n)` loops; prints the trace.

fn fill(a: List[Float], b: List[Float], n: Int):
    for i in range(n):
        for j in range(n):
            a[i * n + j] = to_float((i + j) % 7)
            b[i * n + j] = to_float((i * j) % 5)

fn multiply(a: List[Float], b: List[Float], c: List[Float], n: Int):
    for i in range(n):
        for j in range(n):
            let sum = 0.0
            for k in range(n):
                sum = sum + a[i * n + k] * b[k * n + j]
            c[i * n + j] = sum

fn trace(c: List[Float], n: Int) -> Float:
    let t = 0.0
    for i in range(n):
        t = t + c[i * n + i]
    return t

fn main() -> Int:
    let n = 200
    let a = array_new(n * n, 0.0)
    let b = array_new(n * n, 0.0)
    let c = array_new(n * n, 0.0)
    fill(a, b, n)
    multiply(a, b, c, n)
    print(to_int(trace(c, n)))
    return 0
