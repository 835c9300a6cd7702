fn tidy() -> Int:
    return 1
