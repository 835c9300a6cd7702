# A parameter stored into a global is held by it after the call: the
# caller's later changes (a field, new map keys) show through the global on
# the machine. Natively the global would keep a copy, or for a map entries
# the caller's growth frees; the build refuses the program.
#> 5
#> true
#n! Native compile error: 25:5: in function 'main': 'c' is shared on the virtual machine but copied in native code, so this program cannot be compiled natively
# native exit: 1

struct Counter:
    n: Int

let g = Counter(0)
let gm = {0: 0}

fn keep(c: Counter):
    g = c

fn keep_map(m: Map[Int, Int]):
    gm = m

fn main():
    let c = Counter(1)
    keep(c)
    c.n = 5
    print(g.n)
    let m = {1: 1}
    keep_map(m)
    m[2] = 2
    m[3] = 3
    print(gm.has(3))
