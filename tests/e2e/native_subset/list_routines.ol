# Element stores reach every holder of a list natively too: filling a list
# in a function, an in-place sort through swap, a list in a struct
# parameter and an alias all print as on the machine.
#> [1, 3, 5, 9]
#> [100, 3, 5, 9] [100, 3, 5, 9]
#> [100, 7, 5, 9]

struct Bag:
    items: List[Int]

fn fill(xs: List[Int], v: Int):
    let i = 0
    while i < len(xs):
        xs[i] = v - i * 2
        i = i + 1

fn swap(xs: List[Int], i: Int, j: Int):
    let t = xs[i]
    xs[i] = xs[j]
    xs[j] = t

fn sort(xs: List[Int]):
    for i in range(len(xs)):
        for j in range(len(xs) - 1 - i):
            if xs[j] > xs[j + 1]:
                swap(xs, j, j + 1)

fn set_item(b: Bag, i: Int, v: Int):
    b.items[i] = v

fn main():
    let xs = array_new(4, 0)
    fill(xs, 7)
    xs[0] = 9
    sort(xs)
    print(xs)
    let ys = xs
    ys[0] = 100
    print(xs, ys)
    let b = Bag(xs)
    set_item(b, 1, 7)
    print(xs)
