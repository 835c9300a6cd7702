# Behaviour both engines share: a map literal naming a key twice keeps one
# pair with the later value in the first place; `for` over a String visits
# its characters; the object of a method call is evaluated once; the
# smallest Int divided by -1 gives itself and its remainder 0.
#n! Native compile error: 26:13: in function 'main': a map with String keys cannot be compiled natively
# native exit: 1
#> {a: 3, b: 2} 2 3
#> h
#> é
#> !
#> making
#> 2
#> -9223372036854775808 0

struct Box:
    value: Int

fn Box_twice(b: Box) -> Int:
    return b.value * 2

fn make() -> Box:
    print("making")
    return Box(1)

fn main() -> Int:
    let m = {"a": 1, "b": 2, "a": 3}
    print(m, m.len, m["a"])
    for c in "hé!":
        print(c)
    print(make().twice())
    let smallest = -9223372036854775807 - 1
    print(smallest / -1, smallest % -1)
    return 0
