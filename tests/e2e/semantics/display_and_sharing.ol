# Display of every value kind, nested, and which values are shared (arrays,
# maps, structs) and which are copied (tuples). swap is constant 4: the
# struct adds its name, its StructDef and its constructor first.
#> 1000000000000000000000 0.30000000000000004 0.00000015 3 -0
#> [Point { x: 3, y: 0.5 }] {k: [(1, w)], n: [(2, x)]}
#> (1,) () [] {} null
#> <function @4> true
#> [Point { x: 9, y: 0.5 }]
#> {a: 2}
#> (1, 2) (2, 1)
#> false true
# differs: display equality
#n! Native compile error: 25:12: in function 'swap': a tuple cannot be compiled natively
# native exit: 1
#i> 1000000000000000000000 0.30000000000000004 0.00000015 3 -0
#i> [Point(x: 3, y: 0.5)] {k: [(1, w)], n: [(2, x)]}
#i> (1,) () [] {} null
#i! Unsupported binary operator 'Eq' between 'Function' and 'Function'
# interp exit: 1

struct Point:
    x: Int
    y: Float

fn swap(t: (Int, Int)) -> (Int, Int):
    return (t.1, t.0)

fn main() -> Int:
    let z = 0.0
    print(1000000000000000000000.0, 0.1 + 0.2, 0.00000015, 3.0, -z)
    let points = [Point(3, 0.5)]
    print(points, {"k": [(1, "w")], "n": [(2, "x")]})
    let empty_list: List[Int] = []
    let empty_map: Map[String, Int] = {}
    print((1,), (), empty_list, empty_map, null)
    print(swap, swap == swap)

    # Arrays and the structs in them are shared by every copy.
    let alias = points
    let p = alias[0]
    p.x = 9
    print(points)
    let m = {"a": 1}
    let m2 = m
    m2["a"] = 2
    print(m)

    # A tuple is a value: rebinding one copy leaves the other alone.
    let t = (1, 2)
    let u = t
    u = swap(t)
    print(t, u)
    print(Point(1, 2.0) == Point(1, 2.5), Point(1, 2.0) == Point(1, 2.0))
    return 0
