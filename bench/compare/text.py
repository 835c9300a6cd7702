# String splitting and searching: a 5 MB text of 100,000 lines is built in
# blocks, split into lines and every line into words, searched for a few
# patterns and has one word replaced throughout.

NAMES = ["0", "1", "2", "3", "4", "5", "6", "7", "8", "9"]


def digits(n):
    if n < 10:
        return NAMES[n]
    return digits(n // 10) + NAMES[n % 10]


def build_text(lines):
    text = ""
    block = ""
    i = 0
    while i < lines:
        block = block + "line " + digits(i) + " alpha beta gamma delta " + digits(i % 97) + " epsilon zeta\n"
        if i % 100 == 99:
            text = text + block
            block = ""
        i = i + 1
    return text + block


def main():
    text = build_text(100000)
    lines = text.split("\n")
    words = 0
    long_words = 0
    i = 0
    n = len(lines)
    while i < n:
        parts = lines[i].split(" ")
        words = words + len(parts)
        j = 0
        while j < len(parts):
            if len(parts[j]) > 4:
                long_words = long_words + 1
            j = j + 1
        i = i + 1
    found = text.find("line 99999 ") + text.find("gamma delta 96 ") + text.find("omega")
    replaced = text.replace("gamma", "GAMMA-RAY")
    print(len(text), n, words, long_words, found, len(replaced), replaced.find("GAMMA-RAY delta 5 "))


main()
