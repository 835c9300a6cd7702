# Array push and index: one million pushes, then three passes reading every
# element by index.

fn main() -> Int:
    let xs: List[Int] = []
    let i = 0
    while i < 1000000:
        push(xs, i * 3)
        i = i + 1
    let n = len(xs)
    let sum = 0
    let pass = 0
    while pass < 3:
        i = 0
        while i < n:
            sum = sum + xs[i]
            i = i + 1
        pass = pass + 1
    print(sum)
    return 0
