# A first Orlith program: structs, functions, loops and the console.
#
#   orlith run examples/hello.ol

struct Greeting:
    name: String
    times: Int

fn greet(g: Greeting):
    let i = 0
    while i < g.times:
        print("Hello,", g.name + "!")
        i = i + 1

fn factorial(n: Int) -> Int:
    if n <= 1:
        return 1
    return n * factorial(n - 1)

fn main() -> Int:
    greet(Greeting("Orlith", 2))
    print("10! =", factorial(10))
    return 0
