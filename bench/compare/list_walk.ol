# A list of 2,000,000 Ints walked ten times with `for x in xs`, summing.

fn main() -> Int:
    let n = 2000000
    let xs = array_new(n, 0)
    for i in range(n):
        xs[i] = i % 1000
    let sum = 0
    for pass in range(10):
        for x in xs:
            sum = sum + x
    print(sum)
    return 0
