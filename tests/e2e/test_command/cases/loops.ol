fn test_forever():
    let n = 0
    while true:
        n = n + 1

fn test_value():
    print("value test ran")

fn main() -> Int:
    return 7
