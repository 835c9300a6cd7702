# array_new with a text fills a list of texts; each element is changed on
# its own.
#> [, , ] 3
#> [-, b, -]
#> ok

let blanks = array_new(3, "")
print(blanks, len(blanks))
let xs = array_new(3, "-")
xs[1] = "b"
print(xs)
assert(len(xs[0]) == 1)
print("ok")
