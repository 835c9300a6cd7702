# The newest pair of a map with text keys removed again and again: every
# store and removal ends at once, and the others keep their order.
#> 21 zero k19
#> 0 0 2000 false false
#> 11 11 2000 true false
#> 12 12 2000 true false
#> 13 13 2000 true false
#> 44 44 2000 true false
#> 300 300 2000 true false
#n! Native compile error: 14:12: in function 'main': a map with String keys cannot be compiled natively
# native exit: 1

fn main() -> Int:
    let m: Map[String, Int] = {"zero": 0}
    for i in range(20):
        m["k" + json_stringify_int(i)] = i
    for i in range(100, 200):
        let key = "k" + json_stringify_int(i)
        m[key] = i
        map_remove(m, key)
    print(len(m), map_keys(m)[0], map_keys(m)[20])

    let sizes = [0, 11, 12, 13, 44, 300]
    for size in sizes:
        let t: Map[String, Int] = {}
        for i in range(size):
            t["w" + json_stringify_int(i)] = i
        let seen = 0
        for r in range(2000):
            let key = "new" + json_stringify_int(r)
            t[key] = r
            if map_has(t, key) and not map_has(t, key + "!"):
                seen = seen + 1
            map_remove(t, key)
        print(size, len(t), seen, map_has(t, "w0"), map_has(t, "new0"))
    return 0
