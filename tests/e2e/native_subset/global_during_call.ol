# A global changed while a parameter of the running call holds the same
# value: on the machine the parameter sees the change, a C copy would not.
# The native build refuses the program at the store.
#> 5
#> 2
#n! Native compile error: 16:5: in function 'show_after': 'c' is shared on the virtual machine but copied in native code, so this program cannot be compiled natively
# native exit: 1

struct Counter:
    n: Int

let c = Counter(1)
let m = {1: 1}

fn show_after(x: Counter):
    c.n = 5
    print(x.n)

fn count_after(p: Map[Int, Int]) -> Int:
    m[2] = 2
    return len(p)

show_after(c)
print(count_after(m))
