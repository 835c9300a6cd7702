fn test_value():
    print("value test ran")

fn main() -> Int:
    return 7
