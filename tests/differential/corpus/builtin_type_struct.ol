# Every route refuses this program: a declaration takes a built-in's name.

struct Unit:
    n: Int

let bs = Unit(3)
print(bs.n)
