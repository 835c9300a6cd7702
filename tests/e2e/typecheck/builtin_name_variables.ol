# A variable or parameter may take a built-in's name: a call by that name
# still calls the built-in, on every engine, while the name itself reads
# the variable.
#> 2 5 13
#> 0 r
#> 1 r
#> 4 x|

fn total(len: Int, xs: List[Int]) -> Int:
    return len + len(xs)

let len = 5
let range = "r"
print(len([1, 2]), len, total(10, [1, 2, 3]))
for i in range(0, 2):
    print(i, range)
# The calls are checked as the built-ins they are.
let sqrt = 16.0
let str_trim = " x "
print(to_int(sqrt(sqrt)), str_trim(str_trim) + "|")
