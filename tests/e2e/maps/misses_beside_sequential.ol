# Misses beside keys stored in order: below the first, past the last,
# between the keys of a stride, and among keys a prime apart. Each ends as
# quickly as a hit, also while the newest pair comes and goes.
#> 50000 0 0 true true
#> 50000 0
#> 20 0
#> 50000 0 1249975000
#> 20000 20000 0

fn main() -> Int:
    let n = 50000
    let m: Map[Int, Int] = {}
    for k in range(n):
        m[k] = k
    let below = 0
    let past = 0
    for r in range(n):
        if map_has(m, -1):
            below = below + 1
        if map_has(m, n + r) or map_has(m, -2 - r):
            past = past + 1
    print(len(m), below, past, map_has(m, 0), map_has(m, n - 1))

    for r in range(2000):
        m[2 * n + r] = r
        if map_has(m, -1) or map_has(m, n):
            past = past + 1
        map_remove(m, 2 * n + r)
    print(len(m), past)

    let small: Map[Int, Int] = {}
    for k in range(20):
        small[k] = k
    let beside = 0
    for r in range(1000):
        small[100 + r] = r
        if map_has(small, -1) or map_has(small, 20) or map_has(small, 99 + r):
            beside = beside + 1
        map_remove(small, 100 + r)
    print(len(small), beside)

    let stride: Map[Int, Int] = {}
    for i in range(n):
        stride[i * 7] = i
    let between = 0
    let on = 0
    for i in range(n):
        if map_has(stride, i * 7 + 1) or map_has(stride, i * 7 - 1):
            between = between + 1
        on = on + stride[i * 7]
    print(len(stride), between, on)

    # Keys 65,521 apart, a prime the index of a map of this size divides
    # Int keys by: all of them meet at one slot.
    let apart: Map[Int, Int] = {}
    for i in range(20000):
        apart[i * 65521] = i
    let hits = 0
    let misses = 0
    for i in range(20000):
        if map_has(apart, i * 65521):
            hits = hits + 1
        if map_has(apart, (i + 20000) * 65521):
            misses = misses + 1
    print(len(apart), hits, misses)
    return 0
