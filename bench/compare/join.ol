# Joining lines: 100,000 lines "line N", each made with its line break,
# appended to one text by `text = text + line`; then the text's length and
# whether it ends with the last line.

fn main() -> Int:
    let text = ""
    let i = 0
    while i < 100000:
        let line = "line " + json_stringify_int(i) + "\n"
        text = text + line
        i = i + 1
    print(len(text), str_ends_with(text, "line 99999\n"))
    return 0
