# Map insert and lookup: 100,000 integer keys inserted, then every key looked
# up five times and as many absent keys tested.


def main():
    m = {}
    n = 100000
    i = 0
    while i < n:
        m[i * 7] = i
        i = i + 1
    total = 0
    found = 0
    rounds = 0
    while rounds < 5:
        i = 0
        while i < n:
            total = total + m[i * 7]
            if (i * 7 + 1) in m:
                found = found + 1
            i = i + 1
        rounds = rounds + 1
    print(total, found, len(m))


main()
