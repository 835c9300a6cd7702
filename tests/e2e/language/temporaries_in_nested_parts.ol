# Texts kept until the next round in a text field of a struct that is
# itself a field of a local rebuilt each round (`h = Outer(Holder(d, i), i)`,
# and a struct three deep). Natively the holder follows such an inner
# struct part by part, as long as it is built right there and later
# statements read only its fields: the old text is given back as the next
# is put in place, and the last as the block ends; the next round's text of
# the same length then takes that memory. Every round's text differs in its
# last digit, so a text given back while something still held it would read
# as a later round's. First the shapes that give back (the inner text
# measured, compared, indexed; sums of their own; an inner struct from
# elsewhere between rounds), then every use that keeps the inner struct or
# its text: passed to a function that keeps it, kept in a global, returned,
# named again by a `let`, kept in one branch, passed to a function that
# prints it, a method called on it, rebuilt from itself, its text read into
# a kept variable, rebuilt inside a `try`.
#> inner 9 9 36 4 1 9
#> deep 9 45 sums 9 0
#> passed 0123456789 global 0123456789 returned 9
#> let 0123456789 branch 0369 9
#> t5 5
#> printed 5 method 0123456789
#> itself 0123456789 read 0123456789 try 0123456789

include "std:string"

struct Holder:
    text: String
    n: Int

struct Outer:
    inner: Holder
    n: Int

struct Deep:
    outer: Outer

struct Top:
    deep: Deep
    n: Int

let stored = array_new(10, "")
let boxed = Holder("", 0)

fn digit(s: String) -> Int:
    return str_index_of("0123456789", s[len(s) - 1])

fn digits(xs: List[String]) -> String:
    let out = ""
    for x in xs:
        out = out + json_stringify_int(digit(x))
    return out

fn keep_holder(h: Holder, i: Int) -> Int:
    stored[i] = h.text
    return h.n

fn Holder_keep(h: Holder, i: Int) -> Int:
    stored[i] = h.text
    return i

fn print_holder(h: Holder):
    print(h.text, h.n)

fn last_inner(base: String, n: Int) -> Holder:
    let h = Outer(Holder("", 0), 0)
    for i in range(n):
        let d = base + json_stringify_int(i)
        h = Outer(Holder(d, i), i)
    return h.inner

fn main() -> Int:
    let base = repeat_str("abcdefghij", 400)

    # Given back: the inner text measured, compared and indexed between
    # rounds; an inner struct from elsewhere put in between.
    let elsewhere = Holder(base + "5", 5)
    let h = Outer(Holder("", 0), 0)
    let sum = 0
    let same = 0
    let first = 0
    for i in range(10):
        let d = base + json_stringify_int(i)
        if len(h.inner.text) > 0:
            sum = sum + digit(h.inner.text)
        if h.inner.text == d:
            same = same + 1
        if i == 3:
            h = Outer(elsewhere, 3)
            if h.inner.text[0] == "a":
                first = 4
        h = Outer(Holder(d, i), h.inner.n + 1)
    print("inner", digit(h.inner.text), h.inner.n, sum, first, len(str_substring(elsewhere.text, 1, 2)) + same, h.n)

    # Three deep; sums of their own.
    let top = Top(Deep(Outer(Holder("", 0), 0)), 0)
    let deep_sum = 0
    for i in range(10):
        let d = base + json_stringify_int(i)
        top = Top(Deep(Outer(Holder(d, i), i)), i)
        deep_sum = deep_sum + digit(top.deep.outer.inner.text)
    let s = Outer(Holder("", 0), 0)
    for i in range(10):
        s = Outer(Holder(base + json_stringify_int(i) + "!" + json_stringify_int(9 - i), i), i)
    print("deep", digit(top.deep.outer.inner.text), deep_sum, "sums", digit(str_substring(s.inner.text, 0, len(s.inner.text) - 2)), digit(s.inner.text) * 10)

    # Kept: passed to a function that keeps its text; kept in a global; returned.
    let p = Outer(Holder("", 0), 0)
    for i in range(10):
        let d = base + json_stringify_int(i)
        p = Outer(Holder(d, i), i)
        keep_holder(p.inner, i)
    let passed = digits(stored)
    let g = Outer(Holder("", 0), 0)
    for i in range(10):
        let d = base + json_stringify_int(i)
        g = Outer(Holder(d, i), i)
        boxed = g.inner
        stored[i] = boxed.text
    let r = last_inner(base, 10)
    print("passed", passed, "global", digits(stored), "returned", digit(r.text))

    # Named again by a `let`; kept in one branch.
    let a = Outer(Holder("", 0), 0)
    let lets = array_new(10, "")
    for i in range(10):
        let d = base + json_stringify_int(i)
        a = Outer(Holder(d, i), i)
        let x = a.inner
        lets[i] = x.text
    let b = Outer(Holder("", 0), 0)
    let kept = Holder("", 0)
    let branch = array_new(4, "")
    for i in range(10):
        let d = base + json_stringify_int(i)
        b = Outer(Holder(d, i), i)
        if i % 3 == 0:
            kept = b.inner
            branch[i / 3] = kept.text
    print("let", digits(lets), "branch", digits(branch), digit(kept.text))

    # Printed; a method called on it.
    let shown = Outer(Holder("", 0), 0)
    for i in range(6):
        shown = Outer(Holder("t" + json_stringify_int(i), i), i)
        if i == 5:
            print_holder(shown.inner)
    for i in range(10):
        stored[i] = ""
    let m = Outer(Holder("", 0), 0)
    for i in range(10):
        let d = base + json_stringify_int(i)
        m = Outer(Holder(d, i), i)
        m.inner.keep(i)
    print("printed", shown.n, "method", digits(stored))

    # Rebuilt from itself; its text read into a kept variable; rebuilt in a `try`.
    let o = Outer(Holder("", 0), 0)
    let selves = array_new(10, "")
    for i in range(10):
        let d = base + json_stringify_int(i)
        o = Outer(Holder(d, i), i)
        o = Outer(o.inner, i + 1)
        selves[i] = o.inner.text
    let t = Outer(Holder("", 0), 0)
    let reads = array_new(10, "")
    for i in range(10):
        let d = base + json_stringify_int(i)
        t = Outer(Holder(d, i), i)
        let text = t.inner.text
        reads[i] = text
    let y = Outer(Holder("", 0), 0)
    let tried = array_new(10, "")
    for i in range(10):
        let d = base + json_stringify_int(i)
        try:
            y = Outer(Holder(d, i), i)
        catch e:
            print(e)
        tried[i] = y.inner.text
    print("itself", digits(selves), "read", digits(reads), "try", digits(tried))
    return 0
