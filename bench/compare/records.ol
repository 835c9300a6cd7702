# Record parsing: a text of 200,000 records "k<id>=<value>;" (the first key
# spelled with an "é", so the text is not ASCII) is built in blocks, then
# read one character at a time by index: the records are counted and their
# values summed.

fn digits(n: Int) -> String:
    let names = ["0", "1", "2", "3", "4", "5", "6", "7", "8", "9"]
    if n < 10:
        return names[n]
    return digits(n / 10) + names[n % 10]

fn build_text(records: Int) -> String:
    let text = "é"
    let block = ""
    let i = 0
    while i < records:
        block = block + "k" + digits(i) + "=" + digits(i % 1000) + ";"
        if i % 1000 == 999:
            text = text + block
            block = ""
        i = i + 1
    return text + block

fn main() -> Int:
    let text = build_text(200000)
    let digit_of = {"0": 0, "1": 1, "2": 2, "3": 3, "4": 4, "5": 5, "6": 6, "7": 7, "8": 8, "9": 9}
    let count = 0
    let total = 0
    let value = 0
    let in_value = false
    # len counts bytes; the "é" is two bytes and one character
    let n = len(text) - 1
    let i = 0
    while i < n:
        let c = text[i]
        if c == ";":
            total = total + value
            count = count + 1
            value = 0
            in_value = false
        elif c == "=":
            in_value = true
        elif in_value:
            value = value * 10 + digit_of[c]
        i = i + 1
    print(count, total)
    return 0
