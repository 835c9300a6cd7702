# A struct changed through a function parameter: the machine shares the
# struct, so the caller sees both bumps; C would copy it and print 1. The
# native build refuses the program, at the store, and writes nothing.
#> 3
#n! Native compile error: 14:5: in function 'bump': 'c' is shared on the virtual machine but copied in native code, so this program cannot be compiled natively
# native exit: 1
# absent: counter_parameter.c

struct Counter:
    n: Int
    label: String

fn bump(c: Counter):
    c.n = c.n + 1

fn main() -> Int:
    let c = Counter(1, "fresh")
    bump(c)
    bump(c)
    print(c.n)
    return 0
