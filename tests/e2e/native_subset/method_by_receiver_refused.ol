# The function a method call runs changes a global map in place and
# reassigns it after the map was read: C can follow neither order.
#> 7
#n! Native compile error: 21:13: 'stock' is both changed in place and reassigned by a later argument, so this program cannot be compiled natively
# native exit: 1

struct Shelf:
    name: String

let stock = {1: 1}

fn Shelf_both(s: Shelf, k: Int) -> Int:
    stock[2] = k
    stock = {3: k}
    return k

fn total(m: Map[Int, Int], k: Int) -> Int:
    return len(m) + k

let sh = Shelf("x")
print(total(stock, sh.both(5)))
