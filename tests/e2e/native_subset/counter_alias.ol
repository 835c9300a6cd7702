# A second name for the same struct: a change through it is seen through the
# first on the machine (100); C would copy the struct at the let.
#> 100
#n! Native compile error: 15:5: in function 'main': 'd' is shared on the virtual machine but copied in native code, so this program cannot be compiled natively
# native exit: 1
# absent: counter_alias.c

struct Counter:
    n: Int
    label: String

fn main() -> Int:
    let c = Counter(1, "fresh")
    let d = c
    d.n = 100
    print(c.n)
    return 0
