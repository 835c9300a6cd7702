# Of two functions C cannot take, the one the program never runs is left
# out, and the one it calls (here through a method call) is refused, the
# refusal naming it.
#> 3
#n! Native compile error: 16:9: in function 'Bag_add': 'push' is not available in native code; make the list at its full length with array_new(count, value) and store each element with xs[i] = value
# native exit: 1

fn unused() -> (Int, Int):
    return (1, 2)

struct Bag:
    items: List[Int]

fn Bag_add(self: Bag, n: Int):
    if n > 0:
        push(self.items, n)

fn main():
    let b = Bag([1, 2])
    b.add(3)
    print(len(b.items))
