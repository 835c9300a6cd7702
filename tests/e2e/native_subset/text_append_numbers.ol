# A number written as text and appended: its digits follow the left text,
# whatever the left text is (a literal, empty, a text still being built or
# one another text was built on), and the left text stays as it was.
#> n=0 n=-7 n=9223372036854775807 n=-9223372036854775808
#> 42 true
#> 0,1,2,3,4,5,6,7,8,9,10,11 25
#> a1 a12 a13 a1
#> x5
#> 6

fn bump(counter: Int) -> Int:
    print("x" + json_stringify_int(counter))
    return counter + 1

fn main() -> Int:
    let big = 9223372036854775807
    print("n=" + json_stringify_int(0), "n=" + json_stringify_int(-7), "n=" + json_stringify_int(big), "n=" + json_stringify_int(-big - 1))
    let empty = ""
    let alone = empty + json_stringify_int(42)
    print(alone, alone == "42")
    let list = "0"
    let i = 1
    while i < 12:
        list = list + "," + json_stringify_int(i)
        i = i + 1
    print(list, len(list))
    let a = "a" + json_stringify_int(1)
    let b = a + json_stringify_int(2)
    let c = a + json_stringify_int(3)
    print(a, b, c, a)
    print(json_stringify_int(bump(5)))
    return 0
