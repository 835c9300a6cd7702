# A method call on a struct takes the function S_m whose first parameter is
# that struct before a field of the method's name; the member read without a
# call is the field.
#> 3 0
#> 4 7

struct Stack:
    items: List[Int]
    size: Int

fn Stack_size(s: Stack) -> Int:
    return len(s.items)

fn make(n: Int) -> Stack:
    return Stack(range(0, n), 7)

let s = Stack([1, 2, 3], 0)
print(s.size(), s.size)

fn main() -> Int:
    print(make(4).size(), make(2).size)
    return 0
