# Searching a text for short patterns: a 4.5 MB text of 100,000 lines
# searched 40 times for each of five patterns of 1 to 8 bytes (found at the
# end, or not at all), then split into lines and one word replaced throughout.


def main():
    block = ""
    for i in range(1000):
        block = block + "line " + str(i) + " alpha beta gamma delta " + str(i % 97) + " epsilon zeta\n"
    text = block * 100 + "the end\n"
    total = 0
    for _ in range(40):
        total = total + text.find("the end") + text.find("omega")
        if "zeta\nthe" in text or "!" in text:
            total = total + 1
        total = total + text.find("delta 5 ")
    print(len(text), total, len(text.split("\n")), len(text.replace("gamma", "GAMMA-RAY")))


main()
