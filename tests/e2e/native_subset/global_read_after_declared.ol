# A function that reads a global declared after it, run only once the
# declaration has run (from the top level after it, and from main): every
# engine prints the same.
#> 101
#> 102

fn twice() -> Int:
    return add(1) + add(2) - add(1)
let base = 100
fn add(k: Int) -> Int:
    return base + k
print(add(1))
fn main():
    print(twice())
