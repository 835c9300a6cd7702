# `s = s + e1 + ... + ek`, which grows a local text in place: 300 lines,
# and the cases where that must not change the outcome: an operand reading
# the variable, a failing operand inside try (the text stays as it was) and
# a global.
#> 2590
#> line 0
#> line 299
#> x-x-x-x
#> caught: stop
#> kept
#> g12

fn num(n: Int) -> String:
    let d = n % 10
    let digit = "0123456789".substring(d, d + 1)
    if n < 10:
        return digit
    return num(n / 10) + digit

fn stop(s: String) -> String:
    throw "stop"
    return s

let g = "g"

fn main() -> Int:
    let text = ""
    let n = 0
    while n < 300:
        text = text + "line " + num(n) + "\n"
        n = n + 1
    print(len(text))
    print(text.substring(0, 6))
    print(text.substring(len(text) - 9, len(text) - 1))
    let x = "x"
    x = x + "-" + x
    x = x + "-" + x
    print(x)
    let kept = "kept"
    try:
        kept = kept + "!" + stop(kept) + "?"
    catch e:
        print("caught:", e)
    print(kept)
    g = g + "1" + "2"
    print(g)
    return 0
