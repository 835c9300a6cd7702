# let with and without a type, assignment to locals and globals, shadowing in
# blocks.
#> 1 2.5 text true
#> 10
#> global 6
#> inner 100
#> outer 5

let counter = 5

fn bump() -> Int:
    counter = counter + 1
    return counter

fn main() -> Int:
    let a = 1
    let b: Float = 2.5
    let c: String = "text"
    let d = true
    print(a, b, c, d)
    a = 10
    print(a)
    print("global", bump())
    counter = 5
    if true:
        let counter = 100
        print("inner", counter)
    print("outer", counter)
    return 0
