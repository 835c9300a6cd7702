# A value of type Any taken from a map of Bools (map_get, the get, keys and
# values methods, an element of map_values, a variable or a loop variable
# bound to one) goes wherever a Bool goes, and prints and compares as a
# Bool on every engine: printed, bound, assigned, passed, stored in a field,
# an element and a map, put in a list literal, compared, asserted, sent on
# a channel, repeated by array_new, and used as a key.
#> true false true false true false
#> true false true
#> false true
#> false 1 [false, true] {5: true}
#> true false true true
#> true 1 true [true, true]
#> true {false: 2}
#> true {1: true, 2: false} [true, false] [true, false]
#> loop true
#> loop false

struct Box:
    b: Bool
    n: Int

fn flip(b: Bool) -> Bool:
    return not b

fn main() -> Int:
    let m = {1: true, 2: false}
    let k = {true: 1, false: 2}
    let av = map_get(m, 1)
    let avs = map_values(m)
    print(map_get(m, 1), m.get(2), map_values(m)[0], map_keys(k)[1], m.values()[0], k.keys()[1])
    let z: Bool = m.get(1)
    let y = avs[1]
    y = av
    show(z, avs[1], y)
    print(flip(av), flip(map_get(m, 2)))
    let bx = Box(true, 1)
    bx.b = avs[1]
    let bs = [false, false]
    bs[1] = map_get(m, 1)
    let m2 = {5: false}
    m2[5] = av
    print(bx.b, bx.n, bs, m2)
    print(av == true, map_get(m, 1) != true, avs[0] == av, map_keys(k)[0] != avs[1])
    assert(av)
    assert_eq(avs[0], true)
    let c = channel_new()
    channel_send_bool(c, map_get(m, 1))
    if map_has(k, av):
        print(channel_recv_bool(c), map_get(k, av), map_has(k, avs[1]), array_new(2, av))
    map_remove(k, av)
    if map_has(m, 2) and m.has(1):
        print(json_stringify_bool(map_get(m, 2)) == "false", k)
        print(m.get(1), m, avs, [av, map_get(m, 2)])
    for lv in map_values(m):
        print("loop", lv)
    return 0
