# Searching a text for longer patterns: a 4.5 MB text of 100,000 lines
# searched 20 times for each of five patterns of 13 to 93 bytes (found at the
# end, or not at all), some starting with a letter found every few bytes.


def main():
    block = ""
    for i in range(1000):
        block = block + "line " + str(i) + " alpha beta gamma delta " + str(i % 97) + " epsilon zeta\n"
    text = block * 100 + "the end\n"
    long = "alpha beta gamma delta " * 4 + "x"
    total = 0
    for _ in range(20):
        total = total + text.find("zeta\nthe end") + text.find("epsilon zeta!")
        if "zeta\nline 999 alpha beta gamma delta 29 epsilon zeta\nthe end" in text:
            total = total + 1
        total = total + text.find("alpha beta gamma delta 5 epsilon zeta\nline 0 ")
        if long in text:
            total = total + 1000
    print(len(text), total)


main()
