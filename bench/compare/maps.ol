# Map insert and lookup: 100,000 integer keys inserted, then every key looked
# up five times and as many absent keys tested.

fn main() -> Int:
    let m: Map[Int, Int] = {}
    let n = 100000
    let i = 0
    while i < n:
        m[i * 7] = i
        i = i + 1
    let sum = 0
    let found = 0
    let pass = 0
    while pass < 5:
        i = 0
        while i < n:
            sum = sum + m[i * 7]
            if m.has(i * 7 + 1):
                found = found + 1
            i = i + 1
        pass = pass + 1
    print(sum, found, m.len)
    return 0
