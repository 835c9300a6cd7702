# `for ch in s` over a 1,000-character text, 10,000 times.
# An ASCII character is a shared one-byte text, not a block of its own.
# native address space: 150 MiB

fn main():
    let s = ""
    let i = 0
    while i < 100:
        s = s + "walk text!"
        i = i + 1
    let count = 0
    i = 0
    while i < 10000:
        for ch in s:
            if ch == "t":
                count = count + 1
        i = i + 1
    print(count)

#> 2000000
