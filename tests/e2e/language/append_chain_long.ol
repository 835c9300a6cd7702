# `s = s + e1 + ... + ek` on a local text grows it in place on the machine
# and the interpreter: 20,000 lines built that way take well under a second.
# engines: vm interp
#> 208890
#> line 0
#> line 19999

fn num(n: Int) -> String:
    let d = n % 10
    let digit = "0123456789".substring(d, d + 1)
    if n < 10:
        return digit
    return num(n / 10) + digit

fn main() -> Int:
    let text = ""
    let n = 0
    while n < 20000:
        text = text + "line " + num(n) + "\n"
        n = n + 1
    print(len(text))
    print(text.substring(0, 6))
    print(text.substring(len(text) - 11, len(text) - 1))
    return 0
