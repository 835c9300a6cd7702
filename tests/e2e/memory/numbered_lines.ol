# `let line = base + json_stringify_int(i)` with `base` a text made by `+`,
# 1,000,000 rounds; each line is dropped. A copy that is not appended to
# takes just its length, and is given back.
# native address space: 300 MiB

fn main():
    let base = ""
    let i = 0
    while i < 20:
        base = base + "line text "
        i = i + 1
    let total = 0
    i = 0
    while i < 1000000:
        let line = base + json_stringify_int(i)
        total = total + len(line)
        i = i + 1
    print(total)

#> 205888890
