# Spectral norm as the docs teach it: `for ... in range(n)` loops in
# functions taking Float lists as parameters. Ten rounds of multiplying a
# 250-element list by the infinite matrix
# A(i, j) = 1 / ((i + j)(i + j + 1) / 2 + i + 1) and its transpose, then the
# norm printed in units of 1e-9.

fn eval_a(i: Int, j: Int) -> Float:
    return 1.0 / to_float((i + j) * (i + j + 1) / 2 + i + 1)

fn times(v: List[Float], out: List[Float], n: Int):
    for i in range(n):
        let sum = 0.0
        for j in range(n):
            sum = sum + eval_a(i, j) * v[j]
        out[i] = sum

fn times_transposed(v: List[Float], out: List[Float], n: Int):
    for i in range(n):
        let sum = 0.0
        for j in range(n):
            sum = sum + eval_a(j, i) * v[j]
        out[i] = sum

fn times_both(v: List[Float], out: List[Float], tmp: List[Float], n: Int):
    times(v, tmp, n)
    times_transposed(tmp, out, n)

fn main() -> Int:
    let n = 250
    let u = array_new(n, 1.0)
    let v = array_new(n, 0.0)
    let tmp = array_new(n, 0.0)
    for round in range(10):
        times_both(u, v, tmp, n)
        times_both(v, u, tmp, n)
    let vbv = 0.0
    let vv = 0.0
    for i in range(n):
        vbv = vbv + u[i] * v[i]
        vv = vv + v[i] * v[i]
    print(to_int(sqrt(vbv / vv) * 1000000000.0))
    return 0
