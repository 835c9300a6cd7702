# A variable outside a loop that each round gives the round's text sum,
# holding it until the next round. Natively a variable that only ever gets
# texts nothing else keeps, and whose own text nothing else keeps, gives its
# old text back as it is assigned anew and as its block ends; the next
# round's text of the same length then takes that memory. Every round's
# text differs in its last digit, so a text given back while something
# still held it would read as a later round's. First the variable kept
# only until the next round (measured, compared, passed to a function that
# only measures it, indexed, assigned a shared text between rounds); then
# its text kept in every other way: returned, stored in a list, a struct and a
# field, passed to a function that keeps it, bound to another name, cut
# and kept, assigned in only one branch, the round's `let` kept after
# being handed to it, and an outer text assigned to it.
#> measured 9 9 5 81 90
#> shared abcd 0 4 1
#> returned 0123456789 list 0123456789
#> field 0123456789 struct 0123456789
#> kept 0123456789 through 0123456789
#> alias 0123456789 cut 0123456789
#> branch 02468 8 after 0123456789 9
#> outer 7 7 twice 0123456789 9

include "std:string"

struct Holder:
    text: String
    n: Int

let stored = array_new(10, "")

fn digit(s: String) -> Int:
    return str_index_of("0123456789", s[len(s) - 1])

fn keep(s: String, i: Int) -> Int:
    stored[i] = s
    return len(s)

fn digits(xs: List[String]) -> String:
    let out = ""
    for x in xs:
        out = out + json_stringify_int(digit(x))
    return out

fn last_of(base: String, n: Int) -> String:
    let last = ""
    for i in range(n):
        let d = base + json_stringify_int(i)
        last = d
    return last

fn main() -> Int:
    let base = repeat_str("abcdefghij", 400)
    let last = ""
    let same = 0
    let sum = 0
    let firsts = 0
    for i in range(10):
        let d = base + json_stringify_int(i)
        if d == last:
            same = same + 1
        if len(last) > 0:
            sum = sum + digit(last)
            firsts = firsts + len(last[0]) * 10
        last = d
        sum = sum + digit(last)
    print("measured", digit(last), last[len(last) - 1], len(str_substring(last, 1, 6)), sum, firsts)

    let shared = base + "x"
    let held = ""
    let count = 0
    for i in range(10):
        let d = base + json_stringify_int(i)
        held = d
        if i % 3 == 0:
            held = shared
            count = count + 1
    print("shared", str_substring(shared, 0, 4), digit(base + "0"), count, len(held) - len(base))

    let returned = array_new(10, "")
    for k in range(10):
        returned[k] = last_of(base, k + 1)
    let list = array_new(10, "")
    let kept = ""
    for i in range(10):
        let d = base + json_stringify_int(i)
        kept = d
        list[i] = kept
    print("returned", digits(returned), "list", digits(list))

    let holder = Holder("", 0)
    let field = Holder("", 0)
    let from_struct = array_new(10, "")
    let from_field = array_new(10, "")
    let into_struct = ""
    let into_field = ""
    for i in range(10):
        if i > 0:
            from_struct[i - 1] = holder.text
            from_field[i - 1] = field.text
        let d = base + json_stringify_int(i)
        into_struct = d
        holder = Holder(into_struct, i)
        let e = base + json_stringify_int(i)
        into_field = e
        field.text = into_field
    from_struct[9] = holder.text
    from_field[9] = field.text
    print("field", digits(from_field), "struct", digits(from_struct))

    let passed = ""
    let total = 0
    for i in range(10):
        let d = base + json_stringify_int(i)
        passed = d
        total = total + keep(passed, i)
    let kept_by_function = digits(stored)
    let aliased = array_new(10, "")
    let by_name = ""
    for i in range(10):
        let d = base + json_stringify_int(i)
        by_name = d
        let e = by_name
        aliased[i] = e
    print("kept", kept_by_function, "through", digits(stored))

    let cuts = array_new(10, "")
    let cut_from = ""
    for i in range(10):
        let d = base + json_stringify_int(i)
        cut_from = d
        cuts[i] = str_substring(cut_from, len(cut_from) - 3, len(cut_from))
    print("alias", digits(aliased), "cut", digits(cuts))

    let branch = ""
    let seen = ""
    for i in range(10):
        let d = base + json_stringify_int(i)
        if i % 2 == 0:
            branch = d
        if i % 2 == 1:
            seen = seen + json_stringify_int(digit(branch))
    let after = array_new(10, "")
    let handed = ""
    for i in range(10):
        let d = base + json_stringify_int(i)
        handed = d
        after[i] = d
    print("branch", seen, digit(branch), "after", digits(after), digit(handed))

    let outer = base + "7"
    let from_outer = ""
    let twice = ""
    let second = array_new(10, "")
    for i in range(10):
        from_outer = outer
        let d = base + json_stringify_int(i)
        twice = d
        second[i] = twice
        twice = d
    print("outer", digit(outer), digit(from_outer), "twice", digits(second), digit(twice))
    return 0
