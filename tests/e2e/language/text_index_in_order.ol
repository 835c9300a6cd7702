# Characters read by index one after another, forward and back, from texts
# of one-byte and several-byte characters, two texts in turn, a text and the
# longer text appended to it, and an index past the end after a walk.
# differs: wording
#> aé€😀b|aé€😀b 5
#> b😀€éa
#> xaéyé€ 3
#> !!b! é 5 13
#> caught: String index 9 out of bounds (len 5)
#> 3 3
#i> aé€😀b|aé€😀b 5
#i> b😀€éa
#i> xaéyé€ 3
#i> !!b! é 5 13
#i> caught: String index 9 out of bounds for string of length 11
#i> 3 3

fn walk(t: String, count: Int) -> String:
    let out = ""
    let i = 0
    while i < count:
        out = out + t[i]
        i = i + 1
    return out

fn main() -> Int:
    let t = "aé€😀b"
    let n = 5
    print(walk(t, n) + "|" + walk(t, n), n)
    let back = ""
    let i = n - 1
    while i >= 0:
        back = back + t[i]
        i = i - 1
    print(back)
    let u = "xy"
    let mixed = ""
    i = 0
    while i < 2:
        mixed = mixed + u[i] + t[i] + t[i + 1]
        i = i + 1
    print(mixed, len(u) + 1)
    let longer = t + "!!"
    print(longer[5] + longer[6] + t[4] + longer[6], longer[1], n, len(walk(longer, 7)))
    try:
        print(t[3], t[9])
    catch e:
        print("caught: " + e)
    let ascii = "abcdef"
    let hits = 0
    i = 0
    while i < len(ascii):
        if ascii[i] == "a" or ascii[i] == "c" or ascii[i] == "f":
            hits = hits + 1
        i = i + 1
    print(hits, 3)
    return 0
