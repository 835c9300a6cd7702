# Stores, look-ups and removals drawn at random over key ranges of three
# widths (keys crowding a few slots, keys that fill a run of slots, keys
# scattered wide), checked against a list that counts each key's pairs. A
# look-up that ends early, before the slot a key sits at, shows up as a
# count that differs.
#> 40 10345 29 29 0
#> 5000 9085 3007 3007 0
#> 200000 980 23110 23110 0

fn churn(seed: Int, width: Int, rounds: Int) -> Int:
    let m: Map[Int, Int] = {}
    let present = array_new(width, 0)
    let x = seed
    let wrong = 0
    let found = 0
    for r in range(rounds):
        x = (x * 1103515245 + 12345) % 2147483648
        let k = x % width
        let what = (x / width) % 7
        if what < 3:
            m[k * 3 - width] = r
            present[k] = 1
        else:
            if what < 5:
                let has = map_has(m, k * 3 - width)
                if has:
                    found = found + 1
                if has != (present[k] == 1):
                    wrong = wrong + 1
            else:
                map_remove(m, k * 3 - width)
                present[k] = 0
    let left = 0
    for k in range(width):
        if present[k] == 1:
            left = left + 1
            if not map_has(m, k * 3 - width):
                wrong = wrong + 1
    print(width, found, left, len(map_keys(m)), wrong)
    return wrong

fn main() -> Int:
    let wrong = churn(7, 40, 60000) + churn(11, 5000, 60000) + churn(13, 200000, 60000)
    return wrong
