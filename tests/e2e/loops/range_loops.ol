# `for v in range(...)`: the arguments are evaluated once, left to right;
# negative steps, empty ranges and the Int limits; the variable is bound
# afresh each round; break, continue, return, try and nesting.

let calls = ""

fn arg(name: String, value: Int) -> Int:
    calls = calls + name
    return value

fn first_over(limit: Int) -> Int:
    for i in range(0, 100, 7):
        if i > limit:
            return i
    return -1

fn main():
    let seen = ""
    for i in range(arg("a", 0), arg("b", 3), arg("c", 1)):
        seen = seen + json_stringify_int(i) + " "
    print(calls, seen)

    for i in range(10, 0, -3):
        print("down", i)
    for i in range(-2, 2):
        print("up", i)
    for i in range(0):
        print("never")
    for i in range(5, 5):
        print("never")
    for i in range(3, 1):
        print("never")
    for i in range(1, 3, -1):
        print("never")

    # Near the Int limits: no round passes the end, none wraps around.
    for i in range(9223372036854775800, 9223372036854775807, 3):
        print("top", i)
    for i in range(-9223372036854775807 - 1, -9223372036854775807 + 3):
        print("bottom", i)
    for i in range(9223372036854775807, 9223372036854775800, -4):
        print("top down", i)
    let rounds = 0
    for i in range(-9223372036854775807 - 1, 9223372036854775807, 4611686018427387904):
        rounds = rounds + 1
    print("quarters", rounds)

    # A store into the variable lasts that round only.
    for i in range(3):
        print("before", i)
        i = i * 10
        print("after", i)

    # The end is read once: changing the variable it came from changes nothing.
    let n = 3
    for i in range(n):
        n = n + 1
    print("n", n)

    for i in range(6):
        if i % 2 == 0:
            continue
        try:
            if i == 5:
                break
            print("odd", i)
            if i == 3:
                throw "three"
        catch e:
            print("caught", e)
            continue
        print("after try", i)

    for i in range(3):
        for j in range(i, 3):
            if j == 2:
                break
            print("pair", i, j)

    print("first over 20:", first_over(20))

    try:
        for i in range(arg("x", 1), arg("y", 5), arg("z", 0)):
            print("never", i)
    catch e:
        print("zero step:", e, calls)

    let r = range(3)
    print(r, len(r))
    for i in r:
        print("listed", i)

#> abc 0 1 2 
#> down 10
#> down 7
#> down 4
#> down 1
#> up -2
#> up -1
#> up 0
#> up 1
#> top 9223372036854775800
#> top 9223372036854775803
#> top 9223372036854775806
#> bottom -9223372036854775808
#> bottom -9223372036854775807
#> bottom -9223372036854775806
#> bottom -9223372036854775805
#> top down 9223372036854775807
#> top down 9223372036854775803
#> quarters 4
#> before 0
#> after 0
#> before 1
#> after 10
#> before 2
#> after 20
#> n 6
#> odd 1
#> after try 1
#> odd 3
#> caught three
#> pair 0 0
#> pair 0 1
#> pair 1 1
#> first over 20: 21
#> zero step: 'range' step cannot be zero abcxyz
#> [0, 1, 2] 3
#> listed 0
#> listed 1
#> listed 2
