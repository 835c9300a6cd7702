# String building: 100,000 lines of 20 two-character pieces each, joined by
# concatenation, and their lengths summed.


def build_line(pieces):
    line = ""
    j = 0
    while j < pieces:
        line = line + "ab"
        j = j + 1
    return line


def main():
    total = 0
    i = 0
    while i < 100000:
        line = build_line(20)
        total = total + len(line)
        i = i + 1
    print(total)


main()
