# Appending to a text never changes what another holder of the old text
# sees: two appends to one text, a text appended after it was stored in a
# list, a struct or a global, sent on a channel or passed to a function, and
# the texts a loop passed through on its way.
#> xqr xqry xqrz
#> xqr xqry xqr xqr xqr xqrw xqrv xqry! xqry xqrz
#> 01234 | 0 01 012 | 01Z 012Z 01234
#> abc abcc abcd
#> xqr xqr

struct Box:
    s: String

let kept = ""

fn shout(s: String) -> String:
    return s + "!"

fn keep(s: String):
    kept = s

fn main():
    let a = "x" + "q" + "r"
    let b = a + "y"
    let c = a + "z"
    print(a, b, c)
    let xs = [a, b]
    let bx = Box(a)
    let ch = channel_new()
    channel_send_string(ch, a)
    let d = a + "w"
    let e = a + "v"
    print(xs[0], xs[1], bx.s, channel_recv_string(ch), a, d, e, shout(b), b, c)

    let seen = array_new(5, "")
    let t = ""
    let i = 0
    while i < 5:
        t = t + json_stringify_int(i)
        seen[i] = t
        i = i + 1
    let u = seen[1] + "Z"
    let v = seen[2] + "Z"
    print(t, "|", seen[0], seen[1], seen[2], "|", u, v, seen[4])

    let p = "a" + "b" + "c"
    keep(p)
    let q = p + "c"
    let r = kept + "d"
    print(kept, q, r)
    let w = a
    a = a + "!"
    a = a + "?"
    print(w, bx.s)
