# What map_get, map_keys and map_values give is of type Any; taken from a
# map of Bools it holds Bools, and prints as Bools on every engine: inline,
# in a variable, as an element, in a loop and compared.
#> [true, false] false false [true]
#> true
#> false
#> true true true
#> flags 2 true
#> b=true

fn count_set(flags: Map[Int, Bool]) -> Int:
    let n = 0
    for f in map_values(flags):
        if f == true:
            n = n + 1
    return n

fn main() -> Int:
    let vs = map_values({1: true, 2: false})
    print(vs, vs[1], map_get({1: false}, 1), map_keys({true: 2}))
    for v in vs:
        print(v)
    let w = vs[0]
    let b: Bool = map_get({3: true}, 3)
    print(w, b, w == b)
    let flags = {1: true, 2: false, 3: true}
    print("flags", count_set(flags), map_get(flags, 3))
    print("b=" + json_stringify_bool(map_get(flags, 1)))
    return 0
