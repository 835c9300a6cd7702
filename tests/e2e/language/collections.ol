# Array, map and tuple literals, indexing, index assignment, shared arrays
# and maps, tuple fields and display forms.
#n! Native compile error: 23:16: in function 'main': a map with String keys cannot be compiled natively
# native exit: 1
#> [1, 2, 3] 2
#> [1, 20, 3]
#> shared [100, 20, 3]
#> shared {k: 2}
#> {a: 1, b: 2} 2 2
#> {a: 10, b: 2, c: 3}
#> (1, two, 3.5) 1 two (7,)
#> [] {} ()
#> [[1, 2], [3]] 3

fn main() -> Int:
    let xs = [1, 2, 3]
    print(xs, xs[1])
    xs[1] = 20
    print(xs)
    let alias = xs
    alias[0] = 100
    print("shared", xs)
    let tags = {"k": 1}
    let same = tags
    same["k"] = 2
    print("shared", tags)
    let m = {"a": 1, "b": 2}
    print(m, m["b"], m.len)
    m["a"] = 10
    m["c"] = 3
    print(m)
    let t = (1, "two", 3.5)
    print(t, t.0, t.1, (7,))
    let empty: List[Int] = []
    let nothing: Map[String, Int] = {}
    print(empty, nothing, ())
    let nested = [[1, 2], [3]]
    print(nested, nested[1][0])
    return 0

