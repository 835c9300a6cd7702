# A refilled text beside a rebuilt struct in one block, the text named as the
# struct's field flag would be if it were made of the struct's name and the
# field's number (`h_0` beside `h`): natively two flags of their own, where
# one name declared twice failed in the C compiler.
#> abcd ef xz ghij

struct H:
    a: String

fn main() -> Int:
    let keep = "ab" + "cd"
    let h = H("x" + "y")
    let h_0 = keep
    for i in range(2):
        h = H("x" + "z")
        h_0 = "e" + "f"
    let other = "gh" + "ij"
    print(keep, h_0, h.a, other)
    return 0
