fn main() -> Int:
    return 0
