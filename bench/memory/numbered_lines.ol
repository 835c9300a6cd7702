# `let line = base + json_stringify_int(i)` with `base` made by `+`,
# 1,000,000 rounds; each line is dropped.

fn main():
    let base = "line"
    base = base + " number "
    let i = 0
    let total = 0
    while i < 1000000:
        let line = base + json_stringify_int(i)
        total = total + len(line)
        i = i + 1
    print(total)
