struct Stack:
    items: List[Int]
    size: Int

fn Stack_size(s: Stack) -> Int:
    return len(s.items)

fn test_method_before_field():
    let s = Stack([1, 2, 3], 0)
    assert_eq(s.size(), 3)
    assert_eq(s.size, 0)
