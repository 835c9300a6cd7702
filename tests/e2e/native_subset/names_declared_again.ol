# A name declared again with `let`: beside a parameter or an earlier `let` of
# its block, with another type, reading the name it hides, in blocks of every
# kind and at the top level. A `let` in one branch does not change the name
# in another (`sqrt` stays the built-in in the else branch). Of two
# parameters of one name, the later is the one the body reads. A global declared
# again with its type is the one the functions read, as on the machine.
#> 5
#> 6 st
#> v! v
#> r=4 r=4
#> 15 17 17
#> 2 in
#> 1 17
#> 2 4 1 2 boom 100! 0
#> 5 6
#> second!

fn f(a: Int) -> Int:
    let a = a + 1
    return a

print(f(4))
let x = 5
let shown = x + 1
let x = "s"
print(shown, x + "t")

fn g(n: Int) -> String:
    let y = n * 2
    let twice = y
    let y = "v"
    if n > 0:
        let y = y + "!"
        return y
    if twice > 100:
        return "big"
    return y

print(g(1), g(0))

fn root(k: Int) -> String:
    if k > 1:
        let sqrt = 2.0
        return "r=" + json_stringify_float(sqrt * sqrt)
    else:
        let s = "r=" + json_stringify_float(sqrt(16.0))
        return s

print(root(3), root(0))

let c = 5
fn bump() -> Int:
    c = c + 10
    return c

let first = bump()
let c = 7
print(first, bump(), c)
let k = 1
if k > 0:
    let k = k + 1
    let c = "in"
    print(k, c)
print(k, c)

fn loops(xs: List[Int]) -> String:
    let out = ""
    let total = 0
    for v in xs:
        let v = v * 2
        let total = total + v
        out = out + json_stringify_int(total) + " "
    for xs in xs:
        out = out + json_stringify_int(xs) + " "
    try:
        let total = total + 100
        throw "boom " + json_stringify_int(total)
    catch e:
        let e = e + "!"
        out = out + e + " "
    return out + json_stringify_int(total)

print(loops([1, 2]))
let i = 0
while i < 2:
    let i = i + 5
    let before = i
    i = i + 1
    print(before, i)
    break

fn pick(a: Int, a: String) -> String:
    let a = a + "!"
    return a

print(pick(1, "second"))
