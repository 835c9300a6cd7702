# A global text that functions give one round's text after another.
# Natively a global that only ever gets texts nothing else keeps, whose
# text no function keeps and no statement holds across a call of the
# program's functions, in a program that starts no thread, gives its old
# text back as it gets the next. Every round's text differs in its last
# digit, so a text given back while something still held it would read as
# a later round's. `last` is refilled in two functions, from the round's
# `let`, a sum, a cut and a shared text, inside a `try` too, and read
# between; `kept` is refilled the same way but also returned by a
# function, which keeps its text (no give-back there).
#> rounds 45 9 0
#> shared 7 cut 9 sum 8 7
#> caught 4 failed 5
#> kept 0123456789 last 3

include "std:string"

let last = ""
let kept = ""
let base = repeat_str("abcdefghij", 400)

fn digit(s: String) -> Int:
    return str_index_of("0123456789", s[len(s) - 1])

fn refill(i: Int):
    let d = base + json_stringify_int(i)
    last = d

fn refill_kept(i: Int):
    let d = base + "k" + json_stringify_int(i)
    kept = d

fn kept_now() -> String:
    return kept

fn fail_at(i: Int) -> Int:
    if i == 5:
        panic("five")
    return i

fn main() -> Int:
    let sum = 0
    for i in range(10):
        refill(i)
        sum = sum + digit(last)
    print("rounds", sum, digit(last), str_index_of(last, "9") - len(base))

    let shared = base + "7"
    last = shared
    let was = digit(last)
    for i in range(10):
        last = str_substring(base + json_stringify_int(i), 1, len(base) + 1)
    let cut = digit(last)
    for i in range(9):
        last = base + "x" + json_stringify_int(i)
    print("shared", was, "cut", cut, "sum", digit(last), digit(shared))

    let caught = 0
    let failed = 0
    for i in range(10):
        try:
            let d = base + json_stringify_int(i)
            let n = fail_at(i)
            last = d
            caught = caught + n % 2
        catch e:
            failed = i
    print("caught", caught, "failed", failed)

    let kept_digits = ""
    for i in range(10):
        refill_kept(i)
        let k = kept_now()
        kept_digits = kept_digits + json_stringify_int(digit(k))
        refill(3)
    print("kept", kept_digits, "last", digit(last))
    return 0
