# An empty list or map literal, of type List[Any] or Map[Any, Any] to the
# checker, takes the type declared or expected where it stands, on every
# engine and natively: a `let` with a declared type, a global, an
# assignment, a call's argument, a struct's field in the constructor and
# in a field store, for lists of texts, Ints and Bools and maps of Ints and
# Bools; each filled or replaced afterwards.
#> 0 0 0 0 0
#> [a, b] 2
#> 0 0 0
#> [x] {}
#> {4: 5} [4]
#> {true: false} false false
#> [] 0
#> [s] {true: 1} 2

struct Bag:
    names: List[String]
    counts: List[Int]
    flags: Map[Int, Bool]

let shelf: List[String] = []
let marks: Map[Bool, Int] = {}

fn count(xs: List[String]) -> Int:
    return len(xs)

fn keys_of(m: Map[Int, Bool], bs: List[Bool]) -> Int:
    return len(map_keys(m)) + len(bs)

fn shelf_size() -> Int:
    return len(shelf) + len(marks)

fn main() -> Int:
    let xs: List[String] = []
    print(len(xs), count([]), count(([])), keys_of({}, []), shelf_size())
    xs = []
    xs = ["a", "b"]
    print(xs, count(xs))
    let b = Bag([], [], {})
    print(len(b.names), len(b.counts), len(b.flags))
    b.names = []
    b.flags = {}
    b.flags[3] = true
    b = Bag(["x"], [], {})
    print(b.names, b.flags)
    let m: Map[Int, Int] = {}
    m[1] = 2
    m = {}
    m[4] = 5
    print(m, map_keys(m))
    let f: Map[Bool, Bool] = {}
    f[true] = false
    print(f, map_get(f, true), f.get(true))
    let bs: List[Bool] = []
    print(bs, len(bs))
    shelf = []
    shelf = ["s"]
    marks[true] = 1
    print(shelf, marks, shelf_size())
    return 0
