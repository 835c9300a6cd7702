# Temporaries natively given back since they are chains of sums, copies
# made by a built-in, or named again through a function that returns its
# parameter or another `let`. A chain (`base + "r" + json_stringify_int(i)`)
# is built in one block of its own; a cut or a trim is a copy in a block of
# its own, and the text it was cut from stays the round's own; a name bound
# to the text, or to `same(d)`, is followed as the text itself. Each is
# given back as its block ends, or as the variable holding it gets the
# next. Every round's text differs in its last digit, so a text given back
# while something still held it would read as a later round's. First the
# shapes that give back, then the same texts kept in every other way:
# stored in a list, returned, passed to a function that keeps them, in a
# struct, through an alias or a list of the alias, kept after the
# loop, a cut stored while its source is given back.
#> chain 45 9 r9
#> cut 45 9 trim 45
#> same 45 9 alias 45
#> kept 0123456789 returned 9 passed 0123456789
#> struct 0123456789 alias 0123456789 list 0123456789
#> last 9 r9 cuts 0123456789 tails 0123456789 twice 0123456789

include "std:string"

struct Box:
    text: String

let stored = array_new(10, "")

fn digit(s: String) -> Int:
    return str_index_of("0123456789", s[len(s) - 1])

fn digits(xs: List[String]) -> String:
    let out = ""
    for x in xs:
        out = out + json_stringify_int(digit(x))
    return out

fn same(s: String) -> String:
    return s

fn same_again(s: String) -> String:
    let t = same(s)
    return t

fn last_char(s: String) -> String:
    return s[len(s) - 1]

fn keep(s: String, i: Int) -> Int:
    stored[i] = s
    return len(s)

fn last_chain(base: String, n: Int) -> String:
    let kept = ""
    for i in range(n):
        let d = base + "r" + json_stringify_int(i)
        kept = d
    return kept

fn main() -> Int:
    let base = repeat_str("abcdefghij", 400)
    let sum = 0
    let final = ""
    for i in range(10):
        let d = base + "r" + json_stringify_int(i)
        sum = sum + digit(d)
        final = str_substring(d, len(d) - 2, len(d))
    print("chain", sum, digit(final), final)

    let cut_sum = 0
    let cut_last = 0
    let trim_sum = 0
    for i in range(10):
        let d = base + json_stringify_int(i)
        let c = str_substring(d, 1, len(d))
        cut_sum = cut_sum + digit(c)
        cut_last = digit(c)
        let t = str_trim(" " + d + " ")
        trim_sum = trim_sum + digit(t)
    print("cut", cut_sum, cut_last, "trim", trim_sum)

    let same_sum = 0
    let same_last = 0
    let alias_sum = 0
    for i in range(10):
        let d = base + json_stringify_int(i)
        let e = same(d)
        let f = same_again(e)
        same_sum = same_sum + digit(f)
        same_last = digit(e)
        let g = d
        let h = [g, e]
        alias_sum = alias_sum + digit(h[0])
    print("same", same_sum, same_last, "alias", alias_sum)

    let kept = array_new(10, "")
    let passed_total = 0
    for i in range(10):
        let d = base + "r" + json_stringify_int(i)
        kept[i] = same(d)
        let e = base + json_stringify_int(i)
        passed_total = passed_total + keep(same(e), i)
    let returned = last_chain(base, 10)
    print("kept", digits(kept), "returned", digit(returned), "passed", digits(stored))

    let boxes = array_new(10, "")
    let aliased = array_new(10, "")
    let listed = array_new(10, "")
    for i in range(10):
        let d = base + "r" + json_stringify_int(i)
        let b = Box(same(d))
        boxes[i] = b.text
        let e = base + json_stringify_int(i)
        let a = e
        aliased[i] = a
        let f = base + "x" + json_stringify_int(i)
        let g = same(f)
        let xs = [g]
        listed[i] = xs[0]
    print("struct", digits(boxes), "alias", digits(aliased), "list", digits(listed))

    let last = ""
    let cuts = array_new(10, "")
    let tails = array_new(10, "")
    let twice = array_new(10, "")
    for i in range(10):
        let d = base + "r" + json_stringify_int(i)
        last = same(d)
        let e = base + json_stringify_int(i)
        cuts[i] = str_substring(e, len(e) - 3, len(e))
        let f = base + json_stringify_int(i)
        let g = last_char(f)
        tails[i] = g
        let h = base + "y" + json_stringify_int(i)
        twice[i] = same(same(h))
    let end = str_substring(last, len(last) - 2, len(last))
    print("last", digit(last), end, "cuts", digits(cuts), "tails", digits(tails), "twice", digits(twice))
    return 0
