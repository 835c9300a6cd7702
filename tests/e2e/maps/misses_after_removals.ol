# Misses in maps that removals have thinned out: every second key removed,
# the older half removed, the newest pair coming and going between misses.
# A miss ends as quickly as a hit, however the map got its holes.
#> 10000 10000 0 0
#> 10000 5000
#> 5000 5000 10001
#> 5004 10001 0 9 -9
#> 15 1000 15
#> 10000 10000

fn count_present(m: Map[Int, Int], from: Int, to: Int) -> Int:
    let found = 0
    for k in range(from, to):
        if map_has(m, k):
            found = found + 1
    return found

fn main() -> Int:
    let n = 20000
    let m: Map[Int, Int] = {}
    for k in range(n):
        m[k] = k
    for k in range(0, n, 2):
        map_remove(m, k)
    print(len(m), count_present(m, 0, n), count_present(m, -n, 0), count_present(m, n, 2 * n))

    # The newest pair comes and goes, each time beside misses.
    let misses = 0
    for r in range(5000):
        m[n + r] = r
        if not map_has(m, r * 2) and not map_has(m, -1 - r):
            misses = misses + 1
        map_remove(m, n + r)
    print(len(m), misses)

    # The older half goes too; the removed keys come back at the end.
    for k in range(n / 2):
        map_remove(m, k)
    print(len(m), count_present(m, 0, n), map_keys(m)[0])
    for k in range(0, 10, 3):
        m[k] = -k
    let keys = map_keys(m)
    print(len(m), keys[0], keys[len(keys) - 4], keys[len(keys) - 1], m[9])

    # A small map thinned the same way, the newest pair coming and going.
    let few: Map[Int, Int] = {}
    for k in range(30):
        few[k] = k
    for k in range(0, 30, 2):
        map_remove(few, k)
    let absent = 0
    for r in range(1000):
        few[100 + r] = r
        if not map_has(few, r % 15 * 2) and not map_has(few, 99 + r):
            absent = absent + 1
        map_remove(few, 100 + r)
    print(len(few), absent, count_present(few, 0, 30))

    # A set of visited keys (Bool values) thinned by removals.
    let seen: Map[Int, Bool] = {}
    for k in range(0, 3 * n, 3):
        seen[k] = true
    for k in range(0, 3 * n, 6):
        map_remove(seen, k)
    print(len(seen), count_present_bool(seen, 3 * n))
    return 0

fn count_present_bool(m: Map[Int, Bool], to: Int) -> Int:
    let found = 0
    for k in range(to):
        if map_has(m, k):
            found = found + 1
    return found
