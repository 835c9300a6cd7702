# Record parsing: a text of 200,000 records "k<id>=<value>;" (the first key
# spelled with an "é", so the text is not ASCII) is built in blocks, then
# read one character at a time by index: the records are counted and their
# values summed.

NAMES = ["0", "1", "2", "3", "4", "5", "6", "7", "8", "9"]


def digits(n):
    if n < 10:
        return NAMES[n]
    return digits(n // 10) + NAMES[n % 10]


def build_text(records):
    text = "é"
    block = ""
    i = 0
    while i < records:
        block = block + "k" + digits(i) + "=" + digits(i % 1000) + ";"
        if i % 1000 == 999:
            text = text + block
            block = ""
        i = i + 1
    return text + block


def main():
    text = build_text(200000)
    digit_of = {"0": 0, "1": 1, "2": 2, "3": 3, "4": 4, "5": 5, "6": 6, "7": 7, "8": 8, "9": 9}
    count = 0
    total = 0
    value = 0
    in_value = False
    n = len(text)
    i = 0
    while i < n:
        c = text[i]
        if c == ";":
            total = total + value
            count = count + 1
            value = 0
            in_value = False
        elif c == "=":
            in_value = True
        elif in_value:
            value = value * 10 + digit_of[c]
        i = i + 1
    print(count, total)


main()
