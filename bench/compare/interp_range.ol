# Counting loop: the sum of 0 .. 19,999,999 with `for ... in range`
fn main() -> Int:
    let s = 0
    for i in range(20000000):
        s = s + i
    print(s)
    return 0
