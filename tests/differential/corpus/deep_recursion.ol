fn deep(n: Int) -> Int:
    if n <= 0:
        return 0
    return 1 + deep(n - 1)

try:
    print(deep(1100))
catch e1:
    print("caught", e1)
