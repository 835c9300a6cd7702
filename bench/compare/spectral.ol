# Spectral norm: ten rounds of multiplying a 250-element Float list by the
# infinite matrix A(i, j) = 1 / ((i + j)(i + j + 1) / 2 + i + 1) and its
# transpose, then the norm printed in units of 1e-9.

fn eval_a(i: Int, j: Int) -> Float:
    return 1.0 / to_float((i + j) * (i + j + 1) / 2 + i + 1)

fn times(v: List[Float], out: List[Float], n: Int):
    let i = 0
    while i < n:
        let sum = 0.0
        let j = 0
        while j < n:
            sum = sum + eval_a(i, j) * v[j]
            j = j + 1
        out[i] = sum
        i = i + 1

fn times_transposed(v: List[Float], out: List[Float], n: Int):
    let i = 0
    while i < n:
        let sum = 0.0
        let j = 0
        while j < n:
            sum = sum + eval_a(j, i) * v[j]
            j = j + 1
        out[i] = sum
        i = i + 1

fn times_both(v: List[Float], out: List[Float], tmp: List[Float], n: Int):
    times(v, tmp, n)
    times_transposed(tmp, out, n)

fn main() -> Int:
    let n = 250
    let u: List[Float] = []
    let v: List[Float] = []
    let tmp: List[Float] = []
    let i = 0
    while i < n:
        push(u, 1.0)
        push(v, 0.0)
        push(tmp, 0.0)
        i = i + 1
    i = 0
    while i < 10:
        times_both(u, v, tmp, n)
        times_both(v, u, tmp, n)
        i = i + 1
    let vbv = 0.0
    let vv = 0.0
    i = 0
    while i < n:
        vbv = vbv + u[i] * v[i]
        vv = vv + v[i] * v[i]
        i = i + 1
    print(to_int(sqrt(vbv / vv) * 1000000000.0))
    return 0
