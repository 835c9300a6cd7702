# Loop bodies that end in a store, run the same whatever the values: a Float
# sum of an operator's result, an element stored into a list the function
# takes, an element stored into a map, a text grown round by round, a store
# into a list past its end (caught), and the same bodies over a list and a
# text instead of a range. Natively, lists of Floats are refused.
#n! Native compile error: 15:15: in function 'thirds': a list of Floats cannot be compiled natively
# native exit: 1

fn harmonic(n: Int) -> Float:
    let s = 0.0
    for i in range(n):
        s = s + 1.0 / to_float(i + 1)
    return s

fn thirds(xs: List[Float], n: Int):
    for i in range(n):
        xs[i] = to_float(i) / 3.0

fn squares(m: Map[Int, Int], from: Int, to: Int):
    for i in range(from, to):
        m[i] = i * i

fn main() -> Int:
    print(to_int(harmonic(1000) * 1000000.0), harmonic(0), harmonic(1))

    let xs = array_new(4, 0.0)
    thirds(xs, 4)
    print(xs)
    try:
        thirds(xs, 6)
    catch e:
        print("caught:", str_contains(e, "Index 4 out of bounds"))
    print(xs)

    let m: Map[Int, Int] = {}
    squares(m, -2, 3)
    print(m)

    let t = ""
    for i in range(5):
        t = t + json_stringify_int(i)
    print(t)

    let total = 0
    for i in range(10, 0, -3):
        total = total * 2 + i
    print(total)

    let words = ["a", "bc", "def"]
    let sizes = array_new(3, 0)
    let k = 0
    for w in words:
        sizes[k] = len(w)
        k = k + 1
    print(sizes)

    let joined = ""
    for ch in "héllo":
        joined = ch + joined
    print(joined)
    return 0

#> 7485471 0 1
#> [0, 0.3333333333333333, 0.6666666666666666, 1]
#> caught: true
#> [0, 0.3333333333333333, 0.6666666666666666, 1]
#> {-2: 4, -1: 1, 0: 0, 1: 1, 2: 4}
#> 01234
#> 117
#> [1, 2, 3]
#> olléh
