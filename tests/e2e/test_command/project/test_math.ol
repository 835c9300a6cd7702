# Tests beside the sources: the default search finds this file by its name.
fn add(a: Int, b: Int) -> Int:
    return a + b

fn test_add():
    assert_eq(add(2, 3), 5)

fn test_prints_then_fails():
    print("about to fail")
    assert_eq(add(1, 1), 3)

fn check_test():
    assert(add(0, 0) == 0)

# Too short a name to be a test.
fn test():
    panic("test() is not a test")
