# A map used as a sliding window: 2,000,000 keys go in one after another and
# each leaves again 1,000 rounds later, so the map never holds more than
# 1,000 pairs. The holes removals leave are compacted away as they pile up:
# the run fits a small address space and each removal costs the same
# whatever the number of rounds.
# address space: 128 MiB
#> 1000 1999000 1999999 true false
#> 3995999001000 1999499500

fn main():
    let window: Map[Int, Int] = {}
    let total = 0
    let i = 0
    while i < 2000000:
        window[i] = i * 2
        if i >= 1000:
            total = total + window[i - 1000]
            map_remove(window, i - 1000)
        i = i + 1
    let keys = map_keys(window)
    let first = keys[0]
    let last = keys[len(keys) - 1]
    let inside = 0
    for k in keys:
        let key: Int = k
        inside = inside + key
    print(len(window), first, last, map_has(window, 1999000), map_has(window, 1998999))
    print(total, inside)
