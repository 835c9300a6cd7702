# Searching a text: a 4.5 MB text of 100,000 lines searched 20 times for
# each of six patterns of 1 to 93 bytes (found at the end, or not at all),
# then split into lines and one word replaced throughout.


def main():
    block = ""
    for i in range(1000):
        block = block + "line " + str(i) + " alpha beta gamma delta " + str(i % 97) + " epsilon zeta\n"
    text = block * 100 + "the end\n"
    long = "alpha beta gamma delta " * 4 + "x"
    total = 0
    for _ in range(20):
        total = total + text.find("the end") + text.find("omega")
        if "zeta\nline 999 alpha beta gamma delta 29 epsilon zeta\nthe end" in text:
            total = total + 1
        total = total + text.find("alpha beta gamma delta 5 epsilon zeta\nline 0 ")
        if long in text or "!" in text:
            total = total + 1000
    print(len(text), total, len(text.split("\n")), len(text.replace("gamma", "GAMMA-RAY")))


main()
