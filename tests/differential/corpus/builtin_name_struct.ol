# Every route refuses this program: a declaration takes a built-in's name.

struct sqrt:
    x: Float

let bs = sqrt(2.0)
print(bs.x)
