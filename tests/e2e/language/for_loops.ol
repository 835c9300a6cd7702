# for over arrays, ranges and texts (characters, multi-byte ones included),
# with continue and break; nested loops.
#> a
#> b
#> c
#> sum 10
#> kept 1
#> kept 3
#> kept 4
#> pair 0 0
#> pair 0 1
#> pair 1 0
#> pair 1 1
#> seen 5
#> seen 6
#> char h
#> char é
#> char !

fn main() -> Int:
    for s in ["a", "b", "c"]:
        print(s)
    let total = 0
    for n in range(1, 5):
        total = total + n
    print("sum", total)
    for n in [1, 2, 3, 4]:
        if n == 2:
            continue
        print("kept", n)
    for i in range(2):
        for j in range(2):
            print("pair", i, j)
    for n in [5, 6, 7, 8]:
        if n == 7:
            break
        print("seen", n)
    for c in "hé!":
        print("char", c)
    return 0
