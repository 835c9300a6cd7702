# `g = g + e1 + ... + ek` on a global text, which grows it in place on the
# machine and the interpreter: a top-level loop of 20,000 appends and a
# top-level chain, and the cases where that must not change the outcome: a
# copy taken before the appends, an append inside a function, an operand
# that assigns the global itself.
#> 20000
#> wwwww
#> 2590
#> line 0
#> line 299
#> copy: ab
#> abcd
#> local copy: abcd
#> abcd-x
#> old-a!b
#> old!

fn num(n: Int) -> String:
    let d = n % 10
    let digit = "0123456789".substring(d, d + 1)
    if n < 10:
        return digit
    return num(n / 10) + digit

let out = ""
for i in range(0, 20000):
    out = out + "w"
print(len(out))
print(out.substring(0, 5))

let text = ""
let n = 0
while n < 300:
    text = text + "line " + num(n) + "\n"
    n = n + 1
print(len(text))
print(text.substring(0, 6))
print(text.substring(len(text) - 9, len(text) - 1))

let g = "a"
g = g + "b"
let copy = g
g = g + "c" + "d"
print("copy: " + copy)
print(g)

fn extend():
    let before = g
    g = g + "-" + "x"
    print("local copy: " + before)

extend()
print(g)

let h = "old-"

fn reset() -> String:
    h = "reset"
    return "!"

h = h + "a" + reset() + "b"
print(h)
h = "old"
h = h + reset()
print(h)
