# Twenty million rounds of the same counting loop written with `while`.

fn main() -> Int:
    let s = 0
    let i = 0
    while i < 20000000:
        s = s + i
        i = i + 1
    print(s)
    return 0
