# String building: 100,000 lines of 20 two-character pieces each, joined by
# concatenation, and their lengths summed.

fn build_line(pieces: Int) -> String:
    let line = ""
    let j = 0
    while j < pieces:
        line = line + "ab"
        j = j + 1
    return line

fn main() -> Int:
    let total = 0
    let i = 0
    while i < 100000:
        let line = build_line(20)
        total = total + len(line)
        i = i + 1
    print(total)
    return 0
