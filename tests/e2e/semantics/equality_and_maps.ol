# Equality across variants and copies, and map look-ups in maps large enough
# to be searched through their key index. A literal naming a key twice keeps
# one pair, with the later value.
#> false
#> false
#> true
#> true
#> false
#> true
#> dup
#> false
#> 12
#> changed
#> m
#> n
#> false
#> zero
#> zz
#> 15
#> false
# differs: equality
#n! Native compile error: 33:13: in function 'main': a tuple cannot be compiled natively
# native exit: 1
#i> false
#i> false
#i> true
#i! Unsupported binary operator 'Eq' between 'Array' and 'Array'
# interp exit: 1

fn main() -> Int:
    let z = 0.0
    let nan = z / z
    let t = (nan, 1)
    let u = t
    # A copied tuple compares element by element, so NaN keeps it unequal.
    print(t == u)
    print(nan == nan)
    print((1, "a") == (1, "a"))
    print([1, 2] == [1, 2])
    print({1: 2, 3: 4} == {3: 4, 1: 2})
    print(0.0 == z * -1.0)

    let m = {1: "a", 2: "b", 3: "c", 4: "d", 5: "e", 6: "f", 7: "g", 8: "h", 9: "i", 10: "j", 11: "k", 12: "l", 1: "dup", 13: "m"}
    print(m[1])
    map_remove(m, 1)
    print(map_has(m, 1))
    print(m.len)
    m[1] = "changed"
    print(m[1])
    map_remove(m, 1)
    m[14] = "n"
    print(m[13])
    print(m[14])
    print(map_has(m, 1))

    let f = {0.0: "zero"}
    print(f[-0.0])
    let g = {1.5: "x", 2.5: "y", 3.5: "z", 4.5: "w", 5.5: "v", 6.5: "u", 7.5: "t", 8.5: "s", 9.5: "r", 10.5: "q", 11.5: "p", 12.5: "o", 0.0: "zz"}
    print(g[-0.0])
    # NaN equals no key, so every store of it appends a pair.
    g[nan] = "n1"
    g[nan] = "n2"
    print(g.len)
    print(map_has(g, nan))
    return 0
