# `for k in range(9)` inside a function called 2,000,000 times.
# The loop counts; it makes no list.
# native address space: 150 MiB

fn nine(n: Int) -> Int:
    let sum = 0
    for k in range(9):
        sum = sum + k + n
    return sum

fn main():
    let i = 0
    let total = 0
    while i < 2000000:
        total = total + nine(i)
        i = i + 1
    print(total)

#> 18000063000000
