# Values that hold a struct's part only for a moment see no later store into
# that struct: a struct made only to be printed, a list taken out of a struct
# into a variable, a list a function makes and returns inside a struct.
#> S2 { s: S1 { k: 1, inner: In { a: 1 } } } 3
#> 9
#> 1 1 5 2
#> 6 2 a
# differs: display
#i> S2(s: S1(k: 1, inner: In(a: 1))) 3
#i> 9
#i> 1 1 5 2
#i> 6 2 a

struct In:
    a: Int

struct S1:
    k: Int
    inner: In

struct S2:
    s: S1

struct G:
    inner: In

struct Row:
    k: Int
    v: List[Int]

struct Named:
    v: Int
    xs: List[String]

let g = G(In(1))
print(S2(S1(1, g.inner)), 3)
g.inner.a = 9
print(g.inner.a)

fn make() -> Named:
    let xs = array_new(2, "")
    xs[0] = "a"
    return Named(1, xs)

fn main():
    let row = Row(1, [1, 2])
    let xs = row.v
    let first = xs[0]
    row.k = 5
    print(first, row.v[0], row.k, xs[1])
    let s = make()
    s.v = s.v + 5
    print(s.v, len(s.xs), s.xs[0])
