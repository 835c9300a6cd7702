# Spectral norm: ten rounds of multiplying a 250-element list of floats by
# the infinite matrix A(i, j) = 1 / ((i + j)(i + j + 1) / 2 + i + 1) and its
# transpose, then the norm printed in units of 1e-9.

import math


def eval_a(i, j):
    return 1.0 / ((i + j) * (i + j + 1) // 2 + i + 1)


def times(v, out, n):
    i = 0
    while i < n:
        total = 0.0
        j = 0
        while j < n:
            total = total + eval_a(i, j) * v[j]
            j = j + 1
        out[i] = total
        i = i + 1


def times_transposed(v, out, n):
    i = 0
    while i < n:
        total = 0.0
        j = 0
        while j < n:
            total = total + eval_a(j, i) * v[j]
            j = j + 1
        out[i] = total
        i = i + 1


def times_both(v, out, tmp, n):
    times(v, tmp, n)
    times_transposed(tmp, out, n)


def to_int(x):
    """Rounded to the nearest integer, halves away from zero."""
    if x < 0:
        return -math.floor(-x + 0.5)
    return math.floor(x + 0.5)


def main():
    n = 250
    u = []
    v = []
    tmp = []
    i = 0
    while i < n:
        u.append(1.0)
        v.append(0.0)
        tmp.append(0.0)
        i = i + 1
    i = 0
    while i < 10:
        times_both(u, v, tmp, n)
        times_both(v, u, tmp, n)
        i = i + 1
    vbv = 0.0
    vv = 0.0
    i = 0
    while i < n:
        vbv = vbv + u[i] * v[i]
        vv = vv + v[i] * v[i]
        i = i + 1
    print(to_int(math.sqrt(vbv / vv) * 1000000000.0))


main()
