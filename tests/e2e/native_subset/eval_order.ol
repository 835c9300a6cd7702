# Operands and arguments evaluate left to right natively too, as on the
# machine: the issue's programs, each line one case.
#< 10
#< 3
#> eval 1
#> eval 2
#> 12 -1 1
#> eval 3
#> eval 4
#> [10, 1, 20]
#> -1
#> 7
#> eval 1
#> eval 2
#> 3
#> sa
#> sb
#> ab
#> eval 3
#> eval 4
#> eval 5
#> eval 6
#> 12
#> eval 7
#> eval 8
#> 78
#> eval 1
#> eval 2
#> eval 3
#> eval 4
#> [0, 2, 0] {1: 1, 3: 4}
#> eval 1
#> eval 4
#> 6
#> 21 31
#> 30 1 42
#> 2 52 53
#> eval 1
#> eval 2
#> [1, 2] {3: 4}
#> eval 9
#> eval 10
#> true
#> eval 0
#> false
#> eval 5
#> 18 1
#> eval 1
#> eval 2
#> eval 3
#> 1 2 3
#> 42 43 44
#> eval 2
#> xy
#> caught failed at 5
#> eval 3
#> eval 4
#> caught failed at 4
#> false

struct P:
    a: Int
    b: Int

struct Box:
    n: Int

fn Box_add(self: Box, k: Int) -> Int:
    return self.n + k

let g = 0
let counter = 0
let bx = Box(1)

fn next() -> Int:
    counter = counter + 1
    return counter

fn bump() -> Int:
    g = g + 10
    return 1

fn noisy(n: Int) -> Int:
    print("eval", n)
    return n

fn sa() -> String:
    print("sa")
    return "a"

fn sb() -> String:
    print("sb")
    return "b"

fn two(a: Int, b: Int) -> Int:
    return a * 10 + b

fn grow() -> Int:
    bx = Box(bx.n + 10)
    return 0

fn label(s: String) -> String:
    print("eval", len(s))
    return s

fn failing(n: Int) -> Int:
    if n > 2:
        throw "failed at " + str_trim(" " + json_stringify_int(n))
    return n

# Top-level code too.
let first = next() * 10 + next()
print(first, noisy(1) - noisy(2), g + bump())
if noisy(3) < noisy(4):
    let local = [g, bump(), g]
    print(local)

fn main():
    print(next() - next())
    print(io_read_int() - io_read_int())
    print(noisy(1) + noisy(2))
    print(sa() + sb())
    print(noisy(3) * noisy(4) + noisy(5) / noisy(6))
    print(two(noisy(7), noisy(8)))
    let xs = [0, 0, 0]
    let m = {1: 1}
    xs[noisy(1)] = noisy(2)
    m[noisy(3)] = noisy(4)
    print(xs, m)
    print(xs[noisy(1)] + m[noisy(4) - 1])
    print(g + bump(), g + 1)
    let p = P(g, bump())
    print(p.a, p.b, g + 2)
    let q = P(bump(), g)
    print(q.a + 1, q.b + 2, g + 3)
    print([noisy(1), noisy(2)], {3: 4})
    print(noisy(9) > 3 and noisy(10) > 3)
    print(noisy(0) > 3 and noisy(11) > 3)
    print(bx.add(noisy(5)) + bx.n * 12, grow() + 1)
    let ys = [noisy(1), noisy(2), noisy(3)]
    print(ys[0], ys[1], ys[2])
    print(42, 43, 44)
    print(label("xy"))
    try:
        print("total:", failing(5))
    catch e:
        print("caught", e)
    try:
        print(noisy(3), failing(noisy(4)))
    catch e:
        print("caught", e)
    print(bx.n - g + 1 > 0 and bump() == 1)
