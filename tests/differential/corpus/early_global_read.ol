struct EgP:
    x: Int
fn eg_safe(k: Int) -> Int:
    try:
        return eg_via(k)
    catch e:
        print("eg caught", k)
    return -1
print("eg early", eg_safe(0))
let eg_g0 = eg_safe(10)
let eg_g1 = "x y"
let eg_g2 = EgP(4)
fn eg_read(k: Int) -> Int:
    eg_g1 = eg_g1 + "!"
    return k + eg_g0 + len(eg_g1) + eg_g2.x
fn eg_via(k: Int) -> Int:
    return eg_read(k) * 2
print("eg late", eg_safe(20), eg_g0, len(eg_g1), eg_g2.x)
