# Map removal: a 60,000-key Map[Int, Int] and a Map[Int, Bool] filled,
# read, then half the keys of each removed with map_remove.

fn main() -> Int:
    let n = 60000
    let counts: Map[Int, Int] = {}
    let seen: Map[Int, Bool] = {}
    let i = 0
    while i < n:
        counts[i * 3] = i
        seen[i] = i % 2 == 0
        i = i + 1
    let sum = 0
    let evens = 0
    i = 0
    while i < n:
        sum = sum + counts[i * 3]
        if seen[i]:
            evens = evens + 1
        i = i + 1
    i = 0
    while i < n:
        map_remove(counts, i * 3)
        map_remove(seen, i + 1)
        i = i + 2
    let left = 0
    for k in map_keys(counts):
        let key: Int = k
        left = left + key
    print(sum, evens, len(counts), len(seen), left, map_has(counts, 3), map_has(seen, 1))
    return 0
