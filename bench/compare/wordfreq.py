# Word counting: 4,000 lines of 100 words drawn from 30,000 distinct ones
# (2 to 10 letters), each line made, split at blanks and every word counted
# in a dict; then the most frequent word is found.

SYLLABLES = ["ka", "lo", "mi", "ne", "ru", "sa", "ti", "vo", "ze", "pa"]


def word(n):
    w = SYLLABLES[n % 10]
    k = n // 10
    while k > 0:
        w = w + SYLLABLES[k % 10]
        k = k // 10
    return w


def main():
    counts = {}
    x = 12345
    n = 0
    line_number = 0
    while line_number < 4000:
        line = ""
        j = 0
        while j < 100:
            x = (x * 1103515245 + 12345) % 2147483648
            line = line + word(x // 65536 % 30000) + " "
            j = j + 1
        words = line.split(" ")
        i = 0
        while i < len(words) - 1:
            w = words[i]
            if w in counts:
                counts[w] = counts[w] + 1
            else:
                counts[w] = 1
            i = i + 1
        n = n + i
        line_number = line_number + 1
    best = ""
    most = 0
    for k in counts:
        if counts[k] > most:
            most = counts[k]
            best = k
    print(n, len(counts), best, most, counts[word(0)], counts[word(29999)])


main()
