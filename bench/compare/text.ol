# String splitting and searching: a 5 MB text of 100,000 lines is built in
# blocks, split into lines and every line into words, searched for a few
# patterns and has one word replaced throughout.

fn digits(n: Int) -> String:
    let names = ["0", "1", "2", "3", "4", "5", "6", "7", "8", "9"]
    if n < 10:
        return names[n]
    return digits(n / 10) + names[n % 10]

fn build_text(lines: Int) -> String:
    let text = ""
    let block = ""
    let i = 0
    while i < lines:
        block = block + "line " + digits(i) + " alpha beta gamma delta " + digits(i % 97) + " epsilon zeta\n"
        if i % 100 == 99:
            text = text + block
            block = ""
        i = i + 1
    return text + block

fn main() -> Int:
    let text = build_text(100000)
    let lines = str_split(text, "\n")
    let words = 0
    let long_words = 0
    let i = 0
    let n = len(lines)
    while i < n:
        let parts = str_split(lines[i], " ")
        words = words + len(parts)
        let j = 0
        while j < len(parts):
            if len(parts[j]) > 4:
                long_words = long_words + 1
            j = j + 1
        i = i + 1
    let found = str_index_of(text, "line 99999 ") + str_index_of(text, "gamma delta 96 ") + str_index_of(text, "omega")
    let replaced = str_replace(text, "gamma", "GAMMA-RAY")
    print(len(text), n, words, long_words, found, len(replaced), str_index_of(replaced, "GAMMA-RAY delta 5 "))
    return 0
