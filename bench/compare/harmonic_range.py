# A float sum in a `for ... in range(n)` loop inside a function: ten million
# rounds of s = s + 1.0 / float(i + 1), printed in units of 1e-6.

import math


def harmonic(n):
    s = 0.0
    for i in range(n):
        s = s + 1.0 / float(i + 1)
    return s


# Rounded to the nearest integer, halves away from zero.
def to_int(x):
    if x < 0:
        return -math.floor(-x + 0.5)
    return math.floor(x + 0.5)


print(to_int(harmonic(10000000) * 1000000.0))
