# The same matrix product in Python: flat lists, each step a function taking
# the lists as parameters, `for ... in range(n)` loops.


def fill(a, b, n):
    for i in range(n):
        for j in range(n):
            a[i * n + j] = float((i + j) % 7)
            b[i * n + j] = float((i * j) % 5)


def multiply(a, b, c, n):
    for i in range(n):
        for j in range(n):
            total = 0.0
            for k in range(n):
                total = total + a[i * n + k] * b[k * n + j]
            c[i * n + j] = total


def trace(c, n):
    t = 0.0
    for i in range(n):
        t = t + c[i * n + i]
    return t


def main():
    n = 200
    a = [0.0] * (n * n)
    b = [0.0] * (n * n)
    c = [0.0] * (n * n)
    fill(a, b, n)
    multiply(a, b, c, n)
    print(int(trace(c, n)))


main()
