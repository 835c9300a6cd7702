# Texts kept until the next round in a part of a local: a text field of a
# struct rebuilt each round (`h = Holder(d, i)`), or a slot of a list of
# texts (`ring[i % 4] = d`). Natively a struct or list that only ever gets
# texts nothing else keeps, and whose parts' texts nothing else keeps, gives
# a part's old text back as the part gets the next, and the rest as its
# block ends; the next round's text of the same length then takes that
# memory. Every round's text differs in its last digit, so a text given
# back while something still held it would read as a later round's.
# First the shapes that give back (the parts measured, compared, indexed,
# passed to a function that only measures them; a shared text put in a
# slot between rounds); then every use that keeps a part's text or the
# holder itself: the struct aliased, passed, returned, kept in another struct, passed to a function that prints it, a
# method called on it, a field stored into, rebuilt from another struct or
# inside a `try`, one text in two fields; the slot read into a kept
# variable, the list passed, walked, aliased or returned, a text stored in two
# slots, a store inside a `try`, and a slot's text cut and kept.
#> field 9 9 36 4 2
#> pair 90 09 45
#> ring 6789 6789 9 shared 1 x
#> aliased 0123456789 passed 0123456789
#> t5 5
#> returned 9 stored 0123456789 printed 5
#> method 0123456789 field store 0123456789
#> other 0123456789 try 0123456789 twice 99 0123456789
#> read 0123456789 list 6789 walked 0123456789
#> alias 6789 returned 6789 two 6789 9
#> in try 0123456789 cut 0123456789 sum 4 0123456789

include "std:string"

struct Holder:
    text: String
    n: Int

struct Outer:
    inner: Holder
    n: Int

struct Pair:
    a: String
    b: String

let stored = array_new(10, "")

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

fn last_holder(base: String, n: Int) -> Holder:
    let h = Holder("", 0)
    for i in range(n):
        let d = base + json_stringify_int(i)
        h = Holder(d, i)
    return h

fn ring_of(base: String) -> List[String]:
    let ring = array_new(4, "")
    for i in range(10):
        let d = base + json_stringify_int(i)
        ring[i % 4] = d
    return ring

fn main() -> Int:
    let base = repeat_str("abcdefghij", 400)

    # Given back: a field measured, compared and indexed between rounds.
    let h = Holder("", 0)
    let sum = 0
    let same = 0
    for i in range(10):
        let d = base + json_stringify_int(i)
        if len(h.text) > 0:
            sum = sum + digit(h.text)
        if h.text == d:
            same = same + 1
        h = Holder(d, i)
    let first = 0
    if h.text[0] == "a":
        first = 4
    print("field", digit(h.text), h.n, sum, first, len(str_substring(h.text, 1, 3)) + same)

    # Two text fields, each a sum of its own.
    let p = Pair("", "")
    let total = 0
    for i in range(10):
        p = Pair(base + json_stringify_int(i), base + json_stringify_int(9 - i))
        total = total + digit(p.a)
    let ab = json_stringify_int(digit(p.a)) + json_stringify_int(digit(p.b))
    print("pair", ab, json_stringify_int(digit(p.b)) + json_stringify_int(digit(p.a)), total)

    # A ring of four slots, read before each store; a shared text stored
    # in a slot that later gets a text of the list's own.
    let shared = base + "x"
    let ring = array_new(4, "")
    let seen = 0
    for i in range(10):
        let d = base + json_stringify_int(i)
        if len(ring[i % 4]) > 0:
            seen = seen + digit(ring[i % 4])
        ring[i % 4] = d
        if i == 5:
            ring[1] = shared
    let tail = ""
    for k in range(len(ring)):
        tail = tail + json_stringify_int(digit(ring[(k + 2) % 4]))
    let fresh = array_new(4, "")
    for i in range(10):
        fresh[i % 4] = base + json_stringify_int(i)
    let fresh_tail = ""
    for k in range(4):
        fresh_tail = fresh_tail + json_stringify_int(digit(fresh[(k + 2) % 4]))
    print("ring", tail, fresh_tail, seen, "shared", len(shared) - len(base), shared[len(shared) - 1])

    # Kept: the struct aliased, or passed to a function that keeps its text.
    let aliased = array_new(10, "")
    let a = Holder("", 0)
    for i in range(10):
        let d = base + json_stringify_int(i)
        a = Holder(d, i)
        let g = a
        aliased[i] = g.text
    let b = Holder("", 0)
    for i in range(10):
        let d = base + json_stringify_int(i)
        b = Holder(d, i)
        keep_holder(b, i)
    print("aliased", digits(aliased), "passed", digits(stored))

    # Returned; stored in another struct; printed.
    let r = last_holder(base, 10)
    let c = Holder("", 0)
    let outer = Outer(c, 0)
    let from_list = array_new(10, "")
    for i in range(10):
        if i > 0:
            from_list[i - 1] = outer.inner.text
        let d = base + json_stringify_int(i)
        c = Holder(d, i)
        outer = Outer(c, i)
    from_list[9] = outer.inner.text
    let shown = Holder("", 0)
    for i in range(6):
        let d = json_stringify_int(i)
        shown = Holder("t" + d, i)
        if i == 5:
            print_holder(shown)
    print("returned", digit(r.text), "stored", digits(from_list), "printed", shown.n)

    # A method called on it; a field stored into.
    for i in range(10):
        stored[i] = ""
    let m = Holder("", 0)
    for i in range(10):
        let d = base + json_stringify_int(i)
        m = Holder(d, i)
        m.keep(i)
    let method_kept = digits(stored)
    let f = Holder("", 0)
    let into = array_new(10, "")
    for i in range(10):
        let d = base + json_stringify_int(i)
        f = Holder(d, i)
        f.text = base + json_stringify_int(i)
        into[i] = f.text
    print("method", method_kept, "field store", digits(into))

    # Rebuilt from another struct; rebuilt inside a `try`; one text in two fields.
    let o = Holder("", 0)
    let others = array_new(10, "")
    for i in range(10):
        let d = base + json_stringify_int(i)
        o = Holder(d, i)
        let other = Holder(base + json_stringify_int(i), i)
        others[i] = other.text
        o = other
    let t = Holder("", 0)
    let in_try = array_new(10, "")
    for i in range(10):
        let d = base + json_stringify_int(i)
        try:
            t = Holder(d, i)
            in_try[i] = t.text
        catch e:
            print(e)
    let q = Pair("", "")
    let halves = array_new(10, "")
    for i in range(10):
        let d = base + json_stringify_int(i)
        q = Pair(d, d)
        halves[i] = q.b
    let qab = json_stringify_int(digit(q.a)) + json_stringify_int(digit(q.b))
    print("other", digits(others), "try", digits(in_try), "twice", qab, digits(halves))

    # Kept from a slot: read into a kept variable; the list passed or walked.
    let s1 = array_new(4, "")
    let reads = array_new(10, "")
    for i in range(10):
        let d = base + json_stringify_int(i)
        s1[i % 4] = d
        let x = s1[i % 4]
        reads[i] = x
    let s2 = array_new(4, "")
    for i in range(10):
        let d = base + json_stringify_int(i)
        s2[i % 4] = d
    let passed = digits(s2)
    let s3 = array_new(4, "")
    let walked = ""
    for i in range(10):
        let d = base + json_stringify_int(i)
        s3[i % 4] = d
        for x in s3:
            if len(x) > 0 and digit(x) == i:
                walked = walked + json_stringify_int(digit(x))
    print("read", digits(reads), "list", str_substring(passed, 2, 4) + str_substring(passed, 0, 2), "walked", walked)

    # The list aliased or returned; one text in two slots.
    let s4 = array_new(4, "")
    let other_name = s4
    for i in range(10):
        let d = base + json_stringify_int(i)
        s4[i % 4] = d
    let aliased_digits = digits(other_name)
    let s5 = ring_of(base)
    let returned_ring = ""
    for k in range(4):
        returned_ring = returned_ring + json_stringify_int(digit(s5[(k + 2) % 4]))
    let s6 = array_new(8, "")
    for i in range(10):
        let d = base + json_stringify_int(i)
        s6[i % 4] = d
        s6[4 + i % 4] = d
    let s6_digits = ""
    for k in range(4):
        s6_digits = s6_digits + json_stringify_int(digit(s6[4 + (k + 2) % 4]))
    s6[1] = base + "x"
    let rotated = str_substring(aliased_digits, 2, 4) + str_substring(aliased_digits, 0, 2)
    print("alias", rotated, "returned", returned_ring, "two", s6_digits, digit(s6[5]))

    # A store inside a `try`; a slot's text cut and kept; a sum of a slot kept.
    let s7 = array_new(4, "")
    let tried = array_new(10, "")
    for i in range(10):
        let d = base + json_stringify_int(i)
        try:
            s7[i % 4] = d
        catch e:
            print(e)
        tried[i] = s7[i % 4]
    let s8 = array_new(4, "")
    let cuts = array_new(10, "")
    let sums = array_new(10, "")
    for i in range(10):
        let d = base + json_stringify_int(i)
        s8[i % 4] = d
        cuts[i] = str_substring(s8[i % 4], len(d) - 3, len(d))
        sums[i] = s8[i % 4] + ""
    print("in try", digits(tried), "cut", digits(cuts), "sum", len(s8), digits(sums))
    return 0
