# Appending one byte at a time: a text of 1,000,000 bytes built by
# `s = s + "x"`, then its length.

fn main() -> Int:
    let s = ""
    let i = 0
    while i < 1000000:
        s = s + "x"
        i = i + 1
    print(len(s))
    return 0
