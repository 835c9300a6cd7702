# Recursive tree build and walk: complete trees of depth 8 with four
# children per node, held in lists of objects, built and summed ten times.


class Node:
    __slots__ = ("value", "children")

    def __init__(self, value, children):
        self.value = value
        self.children = children


def build(depth, seed):
    node = Node(seed % 1000, [])
    if depth > 0:
        i = 0
        while i < 4:
            node.children.append(build(depth - 1, seed * 4 + i))
            i = i + 1
    return node


def walk(node):
    total = node.value
    kids = node.children
    i = 0
    n = len(kids)
    while i < n:
        total = total + walk(kids[i])
        i = i + 1
    return total


def main():
    total = 0
    rnd = 0
    while rnd < 10:
        tree = build(8, rnd)
        total = total + walk(tree)
        rnd = rnd + 1
    print(total)


main()
