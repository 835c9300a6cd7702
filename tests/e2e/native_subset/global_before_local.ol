# Before a local's `let` (here in a later inner block) the name is the
# global: `g = k` makes both globals one value on every engine.
#> 9
#n! Native compile error: 20:1: 'g' is shared on the virtual machine but copied in native code, so this program cannot be compiled natively
# native exit: 1

struct P:
    x: Int

let g = P(0)
let k = P(1)

fn f():
    g = k
    if false:
        let g = P(1)
        print(g.x)

f()
g.x = 9
print(k.x)
