# Ten million iterations of an integer loop in locals.

fn main() -> Int:
    let sum = 0
    let i = 0
    while i < 10000000:
        sum = sum + i % 7
        i = i + 1
    print(sum)
    return 0
