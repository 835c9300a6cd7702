# A method call runs the function its receiver's struct names (Counter_add
# for a Counter), not every function named "add" or ending in "_add": a map
# read before `c.add(5)` is read as on the machine, since Counter_add touches
# no global; the Shelf's add, which changes the map in place and reassigns
# it, is still refused where its call follows such a read.
#> counting 5
#> 8
#> 1 2 1

struct Counter:
    n: Int

struct Shelf:
    name: String

let stock = {1: 1}

fn Counter_add(c: Counter, k: Int) -> Int:
    print("counting", k)
    return k

fn Shelf_add(s: Shelf, k: Int) -> Int:
    stock[2] = k
    return k

fn restock_add(k: Int) -> Int:
    stock = {3: k}
    return k

fn total(m: Map[Int, Int], k: Int) -> Int:
    return len(m) + k + 2

let c = Counter(0)
print(total(stock, c.add(5)))
let sh = Shelf("x")
print(sh.add(1), restock_add(2), len(stock))
