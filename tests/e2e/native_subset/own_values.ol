# Values a program made itself may change, and shared ones may be read:
# native code gives the machine's result.
#> 2 made
#> 12 changed
#> 2 9 7
#> 3

struct Counter:
    n: Int
    label: String

fn make(n: Int) -> Counter:
    let c = Counter(n, "made")
    c.n = c.n + 1
    return c

fn total(c: Counter, xs: List[Int]) -> Int:
    let d = c
    return d.n + xs[0]

let tally = Counter(0, "global")

fn step():
    tally.n = tally.n + 1

fn main() -> Int:
    let c = make(1)
    print(c.n, c.label)
    c.n = 12
    c.label = "changed"
    print(c.n, c.label)
    let m = {1: 1}
    m[2] = 2
    let xs = [1, 2]
    xs[0] = 9
    print(len(m), xs[0], total(c, [-5]))
    step()
    step()
    step()
    print(tally.n)
    return 0
