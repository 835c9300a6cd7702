# A store whose value reassigns the global it stores into: the machine stores
# into the struct (or map) the global held before, which is then lost; native
# code would store into the new one. The build refuses the program.
#> P { x: 40 } {1: 50}
# differs: display
#i> P(x: 40) {1: 50}
#n! Native compile error: 21:1: 'p' is reassigned while a value is stored into it, so this program cannot be compiled natively
# native exit: 1

struct P:
    x: Int

let p = P(1)
let m = {1: 1}

fn renew() -> Int:
    p = P(40)
    m = {1: 50}
    return 5

p.x = renew()
m[1] = renew()
print(p, m)
