# A text sum bound by a `let` in a loop, kept past its round in every way a
# block can keep a text: stored in a list, a new struct and a field, bound
# to another name, returned, thrown and caught, appended to another text
# that was empty, sent on a channel, its character kept, passed to a
# function that keeps it (directly, or through another, or through a
# recursion), and walked by `for`. Natively a text nothing keeps is given
# back as its block ends and the next round's text of the same length takes
# its memory: a text kept here and given back all the same would read as a
# later round's (every round's text differs in its last digit). Sums not
# bound by a `let`, stored and passed on beside one only cut, likewise.
# Last, texts of one length but other characters, read by index and given
# back, each round's in the memory of the one before: each is read afresh.
#> list 0123456789
#> struct 0123456789 field 0123456789
#> name 0123456789 returned 0123456789
#> thrown 0123456789 appended 0123456789
#> channel 0123456789 character 0123456789
#> through 0123456789 0123456789 0123456789
#> walked 0123456789
#> measured 120
#> unnamed 0123456789 0123456789 60
#> indexed abbabbabba

include "std:string"

struct Holder:
    text: String
    n: Int

let stored = array_new(10, "")

fn keep(s: String, i: Int) -> Int:
    stored[i] = s
    return len(s)

fn pass_on(s: String, i: Int) -> Int:
    return keep(s, i)

fn countdown(s: String, i: Int, n: Int) -> Int:
    if n == 0:
        return keep(s, i)
    return countdown(s, i, n - 1)

fn same(s: String) -> String:
    return s

fn last_digit(s: String) -> String:
    return str_substring(s, len(s) - 1, len(s))

fn digits(xs: List[String]) -> String:
    let out = ""
    for x in xs:
        out = out + last_digit(x)
    return out

fn main() -> Int:
    let base = repeat_str("abcdefghij", 400)
    let list = array_new(10, "")
    let holder = Holder("", 0)
    let field = Holder("", 0)
    let names = array_new(10, "")
    let returned = array_new(10, "")
    let thrown = array_new(10, "")
    let appended = array_new(10, "")
    let characters = array_new(10, "")
    let walked = array_new(10, "")
    let c = channel_new()
    let measured = 0
    for i in range(10):
        let d = base + json_stringify_int(i)
        list[i] = d
    let holder_texts = array_new(10, "")
    let field_texts = array_new(10, "")
    for i in range(10):
        let d = base + json_stringify_int(i)
        if i > 0:
            holder_texts[i - 1] = holder.text
            field_texts[i - 1] = field.text
        holder = Holder(d, i)
        field.text = d
    holder_texts[9] = holder.text
    field_texts[9] = field.text
    for i in range(10):
        let d = base + json_stringify_int(i)
        let e = d
        names[i] = e
    for i in range(10):
        let d = base + json_stringify_int(i)
        returned[i] = same(d)
    for i in range(10):
        let d = base + json_stringify_int(i)
        try:
            throw d
        catch e:
            thrown[i] = e
    for i in range(10):
        let d = base + json_stringify_int(i)
        let s = ""
        s = s + d
        appended[i] = s
    for i in range(10):
        let d = base + json_stringify_int(i)
        channel_send_string(c, d)
    for i in range(10):
        let d = base + json_stringify_int(i)
        characters[i] = d[4000]
    for i in range(10):
        let d = base + json_stringify_int(i)
        for ch in d:
            walked[i] = ch
    let got = array_new(10, "")
    for i in range(10):
        got[i] = channel_recv_string(c)
    print("list", digits(list))
    print("struct", digits(holder_texts), "field", digits(field_texts))
    print("name", digits(names), "returned", digits(returned))
    print("thrown", digits(thrown), "appended", digits(appended))
    print("channel", digits(got), "character", digits(characters))
    let through = ""
    for i in range(10):
        let d = base + json_stringify_int(i)
        measured = measured + keep(d, i) % 7
    through = digits(stored)
    for i in range(10):
        let d = base + json_stringify_int(i)
        measured = measured + pass_on(d, i) % 7
    through = through + " " + digits(stored)
    for i in range(10):
        let d = base + json_stringify_int(i)
        measured = measured + countdown(d, i, 3) % 7
    print("through", through, digits(stored))
    print("walked", digits(walked))
    print("measured", measured)
    let direct = array_new(10, "")
    let cut = 0
    for i in range(10):
        direct[i] = base + json_stringify_int(i)
        cut = cut + len(str_substring(base + json_stringify_int(9 - i), 1, 3)) + keep(base + json_stringify_int(i), i) % 7
    print("unnamed", digits(direct), digits(stored), cut)
    let starts = ["aaa", "éa", "aé"]
    let tail = repeat_str("bcdefghija", 400)
    let read = ""
    for i in range(10):
        let d = starts[i % 3] + tail
        if d[2] == "a":
            read = read + "a"
        else:
            read = read + "b"
    print("indexed", read)
    return 0
