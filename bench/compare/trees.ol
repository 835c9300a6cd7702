# Recursive tree build and walk: complete trees of depth 8 with four
# children per node, held in lists of structs, built and summed ten times.

struct Node:
    value: Int
    children: List[Node]

fn build(depth: Int, seed: Int) -> Node:
    let node = Node(seed % 1000, [])
    if depth > 0:
        let i = 0
        while i < 4:
            push(node.children, build(depth - 1, seed * 4 + i))
            i = i + 1
    return node

fn walk(node: Node) -> Int:
    let sum = node.value
    let kids = node.children
    let i = 0
    let n = len(kids)
    while i < n:
        sum = sum + walk(kids[i])
        i = i + 1
    return sum

fn main() -> Int:
    let total = 0
    let round = 0
    while round < 10:
        let tree = build(8, round)
        total = total + walk(tree)
        round = round + 1
    print(total)
    return 0
