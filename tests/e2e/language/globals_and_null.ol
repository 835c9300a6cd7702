# Top-level lets are globals that functions read and write; a let inside a
# top-level block is local to that block. Null prints as null.
#n! Native compile error: 25:11: a struct that holds itself cannot be compiled natively
# native exit: 1
#> 3
#> block local 9
#> global still 3
#> null
#> true

let total = 1

fn add(n: Int):
    total = total + n

add(2)
print(total)
if true:
    let total = 9
    print("block local", total)
print("global still", total)

struct Node:
    value: Int
    next: Node

fn main() -> Int:
    let n = Node(1, null)
    print(n.next)
    print(n.next == null)
    return 0
