# A map parameter kept in a global: the caller's new keys show through the
# global on the machine. Natively the global would keep the entries that the
# caller's growth frees (a read of freed memory); the build refuses it.
#> true
#n! Native compile error: 16:5: in function 'main': 'm' is shared on the virtual machine but copied in native code, so this program cannot be compiled natively
# native exit: 1

let gm = {0: 0}

fn keep_map(m: Map[Int, Int]):
    gm = m

fn main():
    let m = {1: 1}
    keep_map(m)
    m[2] = 2
    m[3] = 3
    print(gm.has(3))
