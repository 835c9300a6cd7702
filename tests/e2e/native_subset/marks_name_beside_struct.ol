# A list of texts whose slots it owns, named `h_0` beside a rebuilt struct
# `h`, in an inner block and in the same block: natively the list's marks
# and the struct's field flag have names of their own (one name for both
# made the rebuild store a flag into the marks, and the program crashed).
#> xz 6
#> ef ef xz 4 abcd

struct H:
    a: String

fn inner() -> Int:
    let h = H("x" + "y")
    let n = 0
    for i in range(3):
        let h_0 = ["a" + "b", "c"]
        h = H("x" + "z")
        h_0[i % 2] = "e" + "f"
        n = n + len(h_0[0])
    print(h.a, n)
    return n

fn beside() -> Int:
    let keep = "ab" + "cd"
    let h = H("x" + "y")
    let h_0 = ["a" + "b", keep]
    let n = 0
    for i in range(2):
        h = H("x" + "z")
        h_0[i % 2] = "e" + "f"
        n = n + len(h_0[0])
    print(h_0[0], h_0[1], h.a, n, keep)
    return n

fn main() -> Int:
    let a = inner()
    let b = beside()
    return 0
