# Twenty million rounds of a counting loop, `for i in range(...)`.

fn main() -> Int:
    let s = 0
    for i in range(20000000):
        s = s + i
    print(s)
    return 0
