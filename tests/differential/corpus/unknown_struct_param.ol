fn unused_none(p: Nope) -> Int:
    return 1

print(1)
