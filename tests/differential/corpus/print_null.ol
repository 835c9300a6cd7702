fn main() -> Int:
    print(true, [0], 0, null)
    return 0
