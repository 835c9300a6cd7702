# print shows structs, null and Bools natively as the machine does: a struct
# field by field (strings bare, lists, maps and nested structs as they print
# alone), null as null, and the values of a Bool-valued map as true/false.
#> [false, true] true
#> P { x: 1, name: p "q", xs: [1, 2], words: [a, b c], flags: [true, false], m: {1: 1}, mb: {5: false}, inner: Inner { s: in, on: true, ID: 7 } }
#> 2 P { x: 2, name: p "q", xs: [2, 2], words: [a, b c], flags: [true, false], m: {1: 2}, mb: {5: false}, inner: Inner { s: in, on: true, ID: 7 } }
#> Inner { s: global, on: false, ID: 8 }
#> Holder { inner: Inner { s: global, on: false, ID: 8 } } Empty { pass_: 0 } Color { name: teal }
#> null
#> a null 1
#> [true, false]
#> [true, false] [1, 2]
#> [true, false] true
#> [true]
# differs: display
#i> [false, true] true
#i> P(x: 1, name: p "q", xs: [1, 2], words: [a, b c], flags: [true, false], m: {1: 1}, mb: {5: false}, inner: Inner(s: in, on: true, ID: 7))
#i> 2 P(x: 2, name: p "q", xs: [2, 2], words: [a, b c], flags: [true, false], m: {1: 2}, mb: {5: false}, inner: Inner(s: in, on: true, ID: 7))
#i> Inner(s: global, on: false, ID: 8)
#i> Holder(inner: Inner(s: global, on: false, ID: 8)) Empty(pass_: 0) Color(name: teal)
#i> null
#i> a null 1
#i> [true, false]
#i> [true, false] [1, 2]
#i> [true, false] true
#i> [true]

struct Inner:
    s: String
    on: Bool
    ID: Int

struct P:
    x: Int
    name: String
    xs: List[Int]
    words: List[String]
    flags: List[Bool]
    m: Map[Int, Int]
    mb: Map[Int, Bool]
    inner: Inner

struct Holder:
    inner: Inner

# A Color without the runtime's r, g, b and a is the program's own.
struct Color:
    name: String

struct Empty:
    pass_: Int

let g = Holder(Inner("global", false, 8))
let global_flags = map_values({1: false, 2: true})

fn make(n: Int) -> P:
    return P(n, "p \"q\"", [n, 2], ["a", "b c"], [true, false], {1: n}, {5: false}, Inner("in", true, 7))

fn main():
    let p = make(1)
    print(p)
    let q = make(2)
    print(q.x, q)
    print(g.inner)
    print(g, Empty(0), Color("teal"))
    print(null)
    print("a", null, 1)
    let m = {1: true, 2: false}
    print(map_values(m))
    print(m.values(), m.keys())
    let vs = m.values()
    print(vs, vs[0])
    let flags = {true: 1}
    print(map_keys(flags))
print(global_flags, global_flags[1])
