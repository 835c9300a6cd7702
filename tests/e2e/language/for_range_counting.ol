# for over range(...) with one, two and three arguments: the values in order,
# backward and empty ranges, ranges at the Int limits, the arguments read once
# and in order before the first round, a zero step failing before any round,
# stores into the variable lasting for their round only (inside a try too),
# break, continue, return and throw, nested loops, and a loop variable hiding
# a global and an outer local of its name.
#> one 0
#> one 1
#> one 2
#> two -2
#> two -1
#> two 0
#> down 10
#> down 6
#> down 2
#> [ 0 3 6 9 ] [ ] [ ] [ ]
#> [ 9223372036854775805 9223372036854775806 ]
#> [ -9223372036854775808 -9223372036854775805 -9223372036854775802 ]
#> [ 9223372036854775807 4611686018427387903 -1 -4611686018427387905 ]
#> [ -9223372036854775807 0 ]
#> [ 9223372036854775807 -1 ]
#> arg start 1
#> arg end 3
#> arg step 1
#> round 1 calls 3
#> round 2 calls 3
#> stop 33
#> stored 0
#> stored 10
#> stored 20
#> stored 30
#> bumped 1
#> bumped 2
#> bumped 4
#> bumped 5
#> before break 0
#> before break 1
#> first over 20: 21
#> stopped at 4
#> cell 0 0
#> cell 0 2
#> cell 1 2
#> cell 2 2
#> arg zero start 0
#> arg zero step 0
#> caught: 'range' step cannot be zero
#> caught: 'range' step cannot be zero
#> after throw 100
#> after throw 101
#> hidden 0 0
#> hidden 1 2
#> global i outer j
#> total 4531500
#> grouped 0
#> grouped 1

let i = "global i"
let calls = 0

fn arg(label: String, value: Int) -> Int:
    calls = calls + 1
    print("arg", label, value)
    return value

fn show_range(start: Int, stop: Int, step: Int) -> String:
    let out = ""
    for v in range(start, stop, step):
        out = out + " " + json_stringify_int(v)
    return "[" + out + " ]"

fn first_over(limit: Int) -> Int:
    for k in range(0, 1000, 7):
        if k > limit:
            return k
    return -1

fn fail_at(stop: Int):
    for k in range(10):
        if k == stop:
            throw "stopped at " + json_stringify_int(k)

fn nine(n: Int) -> Int:
    let total = 0
    for k in range(9):
        total = total + k + n
    return total

fn main() -> Int:
    # One, two and three arguments; empty and backward ranges.
    for a in range(3):
        print("one", a)
    for a in range(-2, 1):
        print("two", a)
    for a in range(10, 0, -4):
        print("down", a)
    print(show_range(0, 10, 3), show_range(3, 3, 1), show_range(5, 0, 1), show_range(0, 5, -1))
    # Near the Int limits: no value passes the end, nothing overflows.
    print(show_range(9223372036854775805, 9223372036854775807, 1))
    print(show_range(-9223372036854775807 - 1, -9223372036854775800, 3))
    print(show_range(9223372036854775807, -9223372036854775807 - 1, -4611686018427387904))
    print(show_range(-9223372036854775807, 9223372036854775807, 9223372036854775807))
    print(show_range(9223372036854775807, -9223372036854775807 - 1, -9223372036854775807 - 1))
    # The arguments are read once, in order, before the first round.
    for a in range(arg("start", 1), arg("end", 3), arg("step", 1)):
        print("round", a, "calls", calls)
    let stop = 3
    for a in range(stop):
        stop = stop + 10
    print("stop", stop)
    # A store into the variable lasts for its round only.
    for a in range(4):
        a = a * 10
        print("stored", a)
    for a in range(5):
        a = a + 1
        if a == 3:
            continue
        print("bumped", a)
    # break, continue, return and throw leave the loop.
    for a in range(100):
        if a == 2:
            break
        print("before break", a)
    print("first over 20:", first_over(20))
    try:
        fail_at(4)
    catch e:
        print(e)
    # Nested loops, with continue in the inner one.
    for r in range(3):
        for c in range(r, 3):
            if c == 1:
                continue
            print("cell", r, c)
    # A zero step fails before any round, after its arguments were read.
    try:
        for a in range(arg("zero start", 0), 3, arg("zero step", 0)):
            print("never", a)
    catch e:
        print("caught:", e)
    try:
        for a in range(5, 0, 0):
            print("never", a)
    catch e:
        print("caught:", e)
    # A store inside a try survives the throw that leaves it.
    for a in range(2):
        try:
            a = a + 100
            throw "x"
        catch e:
            print("after throw", a)
    # The loop variable hides a global and an outer local of the same name.
    let j = "outer j"
    for j in range(2):
        let i = j * 2
        print("hidden", j, i)
    print(i, j)
    let total = 0
    for n in range(1000):
        total = total + nine(n)
    print("total", total)
    for a in (range(2)):
        print("grouped", a)
    return 0
