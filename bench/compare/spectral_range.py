# Spectral norm with `for ... in range(n)` loops in functions taking the
# lists as parameters: ten rounds of multiplying a 250-element list of floats
# by the infinite matrix A(i, j) = 1 / ((i + j)(i + j + 1) / 2 + i + 1) and
# its transpose, then the norm printed in units of 1e-9.

import math


def eval_a(i, j):
    return 1.0 / ((i + j) * (i + j + 1) // 2 + i + 1)


def times(v, out, n):
    for i in range(n):
        total = 0.0
        for j in range(n):
            total = total + eval_a(i, j) * v[j]
        out[i] = total


def times_transposed(v, out, n):
    for i in range(n):
        total = 0.0
        for j in range(n):
            total = total + eval_a(j, i) * v[j]
        out[i] = total


def times_both(v, out, tmp, n):
    times(v, tmp, n)
    times_transposed(tmp, out, n)


# Rounded to the nearest integer, halves away from zero.
def to_int(x):
    if x < 0:
        return -math.floor(-x + 0.5)
    return math.floor(x + 0.5)


def main():
    n = 250
    u = [1.0] * n
    v = [0.0] * n
    tmp = [0.0] * n
    for _ in range(10):
        times_both(u, v, tmp, n)
        times_both(v, u, tmp, n)
    vbv = 0.0
    vv = 0.0
    for i in range(n):
        vbv = vbv + u[i] * v[i]
        vv = vv + v[i] * v[i]
    print(to_int(math.sqrt(vbv / vv) * 1000000000.0))


main()
