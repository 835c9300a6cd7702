# A text refilled in an inner block, named as the flag of an outer struct's
# field would be if it were made of the struct's name and the field's
# number (`h_0` beside `h`). Natively each flag has a name of its own: the
# rebuild of `h` gives back only what `h` owned, and `keep`'s text, held by
# the inner `h_0` until its next store, is never given back.
#> abcd ghij

struct H:
    a: String

fn main() -> Int:
    let keep = "ab" + "cd"
    let h = H("x" + "y")
    for i in range(2):
        let h_0 = keep
        h = H("x" + "z")
        h_0 = "e" + "f"
    let other = "gh" + "ij"
    print(keep, other)
    return 0
