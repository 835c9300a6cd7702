# A map read of a missing key is null and equals null alone; a stored 0 or
# false is a value, not null. Compared with null or a value, printed,
# dropped, or read where its key is sure to be there (tested by map_has,
# walked by a loop over the map's keys, just stored, written in the
# literal), a read gives the same answer on every engine, natively too.
#> null-tests false true false true
#> value-tests true false true false true false
#> bool-tests true false true false
#> printed 0 null 5 false null
#> guarded 0 5 false
#> walked 1 0
#> walked 2 5
#> early 5 7
#> stored 4 false
#> literal false 0
#> count 3

fn count_present(m: Map[Int, Int], keys: List[Int]) -> Int:
    let n = 0
    for k in keys:
        if not map_has(m, k):
            continue
        let v: Int = map_get(m, k)
        n = n + 1 + v - v
    return n

fn main() -> Int:
    let counts = {1: 0, 2: 5}
    let flags = {1: false}
    let k = 9
    print("null-tests", map_get(counts, 1) == null, map_get(counts, k) == null, map_get(counts, 2) == null, null != map_get(counts, 1))
    print("value-tests", map_get(counts, 1) == 0, map_get(counts, k) == 0, map_get(counts, k) != 0, counts.get(2) != 5, 5 == counts.get(2), counts.get(k) == 5)
    print("bool-tests", map_get(flags, 1) == false, map_get(flags, 2) == false, flags.get(2) != false, map_get(flags, 1) != false)
    print("printed", map_get(counts, 1), map_get(counts, k), counts.get(2), flags.get(1), map_get(flags, k))
    map_get(counts, k)
    if map_has(counts, 1) and counts.has(2):
        let a: Int = map_get(counts, 1)
        let b: Int = counts.get(2)
        let f: Bool = map_get(flags, 1)
        print("guarded", a, b, f)
    for key in map_keys(counts):
        print("walked", key, map_get(counts, key))
    if not map_has(counts, 2):
        return 1
    let c: Int = map_get(counts, 2)
    counts[k] = 7
    print("early", c, counts.get(k))
    let m = {3: true}
    m[4] = false
    print("stored", len(m) + 2, map_get(m, 4))
    print("literal", map_get({1: false}, 1), map_get({2: 0}, 2))
    print("count", count_present(counts, [1, 2, 3, 9]))
    return 0
