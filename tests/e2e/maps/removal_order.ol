# Removing pairs keeps the order of the others for printing, map_keys,
# map_values and len; a removed key set again goes last; removing a key
# that is not there changes nothing. Small maps and maps large enough to be
# hashed alike, Int and Bool values, Bool keys.
#> {1: 10, 3: 30, 5: 50}
#> [1, 3, 5] [10, 30, 50] 3
#> {1: 10, 3: 30, 5: 50, 2: 22}
#> {3: 30, 5: 50, 2: 22, 1: 11}
#> 0 {}
#> 15 [0, 10, 14, 24] [80, 84, 94, 98]
#> 10 true false 15
#> 52 99 [0, 10, 14]
#> {1: true, 3: true} {false: 2}
#> 100 1683 4950 1683

fn main():
    let small: Map[Int, Int] = {1: 10, 2: 20, 3: 30, 4: 40, 5: 50}
    map_remove(small, 2)
    map_remove(small, 4)
    map_remove(small, 4)
    map_remove(small, 99)
    print(small)
    print(map_keys(small), map_values(small), len(small))
    small[2] = 22
    print(small)
    map_remove(small, 1)
    small[1] = 11
    print(small)
    let gone: Map[Int, Int] = {7: 1}
    map_remove(gone, 7)
    print(len(gone), gone)

    let big: Map[Int, Int] = {}
    let i = 0
    while i < 100:
        big[i] = i
        i = i + 1
    i = 0
    while i < 100:
        if i % 7 != 0 and i % 7 != 3:
            map_remove(big, i)
        i = i + 1
    i = 0
    while i < 100:
        if i % 2 == 1:
            map_remove(big, i)
        i = i + 1
    let keys = map_keys(big)
    print(len(keys), [keys[0], keys[1], keys[2], keys[3]], [keys[len(keys) - 4], keys[len(keys) - 3], keys[len(keys) - 2], keys[len(keys) - 1]])
    map_remove(big, 15)
    print(big[10], map_has(big, 14), map_has(big, 17), len(big))
    big[99] = 99
    big[0] = 52
    let values = map_values(big)
    print(big[0], values[len(values) - 1], [keys[0], keys[1], keys[2]])

    let flags: Map[Int, Bool] = {1: true, 2: false, 3: true}
    map_remove(flags, 2)
    let by_bool: Map[Bool, Int] = {true: 1, false: 2}
    map_remove(by_bool, true)
    print(flags, by_bool)

    let counts: Map[Int, Int] = {}
    i = 0
    while i < 100:
        counts[i] = i
        i = i + 1
    i = 0
    while i < 100:
        if i % 3 != 0:
            map_remove(counts, i)
        i = i + 1
    let sum = 0
    for v in map_values(counts):
        let n: Int = v
        sum = sum + n
    i = 0
    while i < 100:
        if i % 3 != 0:
            counts[i] = i
        i = i + 1
    let again = 0
    for v in map_values(counts):
        let n: Int = v
        again = again + n
    let first_third = 0
    let ks = map_keys(counts)
    i = 0
    while i < 34:
        let k: Int = ks[i]
        first_third = first_third + k
        i = i + 1
    print(len(counts), sum, again, first_third)
