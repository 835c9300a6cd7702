# A singly linked list of structs ended by null: build, reverse in place,
# sum and search, with the list printed between the steps.
#n! Native compile error: 14:11: a struct that holds itself cannot be compiled natively
# native exit: 1
#> 1 -> 2 -> 3 -> 4 -> 5
#> 5 -> 4 -> 3 -> 2 -> 1
#> sum 15 length 5
#> found 3 at position 2
#> 4 is missing after removal
#> 5 -> 3 -> 2 -> 1

struct Node:
    value: Int
    next: Node

struct Chain:
    head: Node
    size: Int

fn prepend(list: Chain, value: Int):
    list.head = Node(value, list.head)
    list.size = list.size + 1

fn render(list: Chain) -> String:
    let text = ""
    let node = list.head
    while node != null:
        if text != "":
            text = text + " -> "
        text = text + show_int(node.value)
        node = node.next
    return text

fn show_int(n: Int) -> String:
    return ["0", "1", "2", "3", "4", "5", "6", "7", "8", "9"][n]

fn reverse(list: Chain):
    let previous: Node = null
    let node = list.head
    while node != null:
        let following = node.next
        node.next = previous
        previous = node
        node = following
    list.head = previous

fn position_of(list: Chain, value: Int) -> Int:
    let index = 0
    let node = list.head
    while node != null:
        if node.value == value:
            return index
        index = index + 1
        node = node.next
    return -1

fn remove(list: Chain, value: Int):
    if list.head == null:
        return
    if list.head.value == value:
        list.head = list.head.next
        list.size = list.size - 1
        return
    let node = list.head
    while node.next != null:
        if node.next.value == value:
            node.next = node.next.next
            list.size = list.size - 1
            return
        node = node.next

fn main() -> Int:
    let list = Chain(null, 0)
    let v = 5
    while v >= 1:
        prepend(list, v)
        v = v - 1
    print(render(list))
    reverse(list)
    print(render(list))
    let sum = 0
    let node = list.head
    while node != null:
        sum = sum + node.value
        node = node.next
    print("sum", sum, "length", list.size)
    print("found 3 at position", position_of(list, 3))
    remove(list, 4)
    assert_eq(position_of(list, 4), -1)
    print("4 is missing after removal")
    print(render(list))
    return 0
