# A String built up by `s = s + t` in a loop: other holders of an earlier
# value (a second variable, a list, a map, a struct) keep that value, and
# characters and lengths follow the text, ASCII or not.
#> abcabcabc abc abcabc
#> [ab, abab] {k: ab} a
#> 13 12 é1 z
#> 4000 true
#n! Native compile error: 33:13: in function 'main': a map with String keys cannot be compiled natively
# native exit: 1

struct Box:
    text: String

fn grow(base: String, times: Int) -> String:
    let s = ""
    let i = 0
    while i < times:
        s = s + base
        i = i + 1
    return s

fn main() -> Int:
    let s = grow("abc", 2)
    let kept = grow("abc", 1)
    let copy = s
    s = s + kept
    print(s, kept, copy)

    let t = "a"
    let b = Box(t)
    t = t + "b"
    let held = [t]
    let m = {"k": t}
    t = t + t
    push(held, t)
    print(held, m, b.text)

    let u = "é"
    let k = 0
    while k < 10:
        u = u + digits(k)
        k = k + 1
    u = u + "z"
    print(len(u), str_index_of(u, "z"), u[0] + u[2], u[11])

    let big = grow("abcd", 1000)
    print(len(big), str_index_of(big, "dabc") == 3)
    return 0

fn digits(n: Int) -> String:
    let names = ["0", "1", "2", "3", "4", "5", "6", "7", "8", "9"]
    return names[n]
