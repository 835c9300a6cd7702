# Map removal: a 60,000-key dict of integers and one of booleans filled,
# read, then half the keys of each removed with pop.


def main():
    n = 60000
    counts = {}
    seen = {}
    i = 0
    while i < n:
        counts[i * 3] = i
        seen[i] = i % 2 == 0
        i = i + 1
    total = 0
    evens = 0
    i = 0
    while i < n:
        total = total + counts[i * 3]
        if seen[i]:
            evens = evens + 1
        i = i + 1
    i = 0
    while i < n:
        counts.pop(i * 3, None)
        seen.pop(i + 1, None)
        i = i + 2
    left = 0
    for k in counts:
        left = left + k
    print(total, evens, len(counts), len(seen), left, str(3 in counts).lower(), str(1 in seen).lower())


main()
