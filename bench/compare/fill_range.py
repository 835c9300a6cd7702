# Float stores into a list in a `for ... in range(n)` loop inside a function
# taking the list as a parameter: ten rounds of xs[i] = float(i) / 3.0 over a
# million elements, then the sum.

import math


def fill(xs, n):
    for i in range(n):
        xs[i] = float(i) / 3.0


# Rounded to the nearest integer, halves away from zero.
def to_int(x):
    if x < 0:
        return -math.floor(-x + 0.5)
    return math.floor(x + 0.5)


def main():
    n = 1000000
    xs = [0.0] * n
    for _ in range(10):
        fill(xs, n)
    s = 0.0
    for i in range(n):
        s = s + xs[i]
    print(to_int(s))


main()
