# Functions with a result whose every path returns (or throws, or loops for
# ever), and ones that may end without a value whose result is dropped, build
# natively and run as on the machine; `main` ending without a return exits 0.
#> hello
#> 4 -1 5
#> caught bad input

struct P:
    x: Int

fn P_get(self: P) -> Int:
    if self.x > 0:
        return self.x

fn note(s: String) -> Int:
    print(s)

fn count_past(n: Int) -> Int:
    let i = 0
    while true:
        i = i + 1
        if i > n:
            return i

fn sign(n: Int) -> Int:
    if n > 0:
        return 1
    elif n < 0:
        return -1
    else:
        return 0

fn inverse(n: Int) -> Int:
    try:
        return 10 / n
    catch e:
        throw "bad input"

fn main() -> Int:
    note("hello")
    print(count_past(3), sign(-5), inverse(2))
    P(0).get()
    try:
        inverse(0)
    catch e:
        print("caught", e)
