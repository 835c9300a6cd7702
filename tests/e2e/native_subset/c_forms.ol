# What has a natural C form compiles and prints as on the machine: `let`s
# inside top-level blocks, fields spelled like C macros, a function named
# like a runtime function, and a Color with fields beyond r, g, b and a.
#> 16
#> 1 2 3 4
#> 2 red 255
#> caught boom 3

struct Limits:
    M_PI: Int
    INFINITY: Int
    EXIT_SUCCESS: Int
    errno: Int

struct Color:
    r: Int
    g: Int
    b: Int
    a: Int
    name: String

fn thread_spawn_impl(n: Int) -> Int:
    return n + 1

if true:
    let sq = 4 * 4
    print(sq)
let l = Limits(1, 2, 3, 4)
print(l.M_PI, l.INFINITY, l.EXIT_SUCCESS, l.errno)
let c = Color(255, 0, 0, 255, "red")
print(thread_spawn_impl(1), c.name, c.r)
try:
    let n = 3
    throw "boom"
catch e:
    let n = 3
    print("caught", e, n)
