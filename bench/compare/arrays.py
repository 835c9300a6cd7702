# Array push and index: one million pushes, then three passes reading every
# element by index.


def main():
    xs = []
    i = 0
    while i < 1000000:
        xs.append(i * 3)
        i = i + 1
    n = len(xs)
    total = 0
    rounds = 0
    while rounds < 3:
        i = 0
        while i < n:
            total = total + xs[i]
            i = i + 1
        rounds = rounds + 1
    print(total)


main()
