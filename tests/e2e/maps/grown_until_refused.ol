# A map grown inside a try until the system refuses memory: the store that
# finds no room (for its pair, or for the map's index) fails with "Out of
# memory", the try catches it, and the map keeps every pair stored before,
# each found again through the index. A map that gave up its index and
# scanned its pairs instead would take hours over these look-ups.
# address space: 150 MiB
#> caught Out of memory
#> found all true
#> updated all true
#> misses 0

fn main() -> Int:
    let m: Map[Int, Int] = {}
    let spare = array_new(200000, 0)
    let n = 0
    try:
        while true:
            m[n * 3] = n
            n = n + 1
    catch e:
        spare = [0]
        print("caught", e)
    let found = 0
    let i = 0
    while i < 300000:
        let k = (i * 7919) % n
        if m[k * 3] == k:
            found = found + 1
        i = i + 1
    print("found all", found == 300000)
    i = 0
    while i < 300000:
        let k = (i * 104729) % n
        m[k * 3] = k + 1
        i = i + 1
    print("updated all", m[3 * ((299999 * 104729) % n)] == (299999 * 104729) % n + 1)
    let misses = 0
    i = 0
    while i < 300000:
        if map_has(m, i * 3 + 1):
            misses = misses + 1
        i = i + 1
    print("misses", misses)
    return 0
