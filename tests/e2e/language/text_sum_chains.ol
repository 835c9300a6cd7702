# A chain of text sums `a + b + c + ...` grows the text its first link made
# in place; every text that something else still holds stays as it was:
# a local, a global a function returns, a list's element, a struct's
# field, a text passed to a function, a constant. A function that returns
# a text it alone held hands it on to the chain. A chain of 40 links (the
# interpreter cuts it into pieces), characters read after a later link
# added a multi-byte one, and sums kept in a list.
#> ab abcdab
#> g g12 g g12
#> a abc | f fgh | p p!
#> xyz xyw
#> abcdefghijklmnopqrstuvwxyzabcdefghijklmn 40
#> é 4 bé
#> kept 0 9 10

struct Box:
    text: String

let g = "g"

fn global_text() -> String:
    return g

fn made(t: String) -> String:
    let s = t + "y"
    return s

fn with_tail(t: String) -> String:
    return t + "!" + "?"

fn main() -> Int:
    let a = "ab"
    let b = a + "c" + "d" + a
    print(a, b)
    let x = global_text() + "1" + "2"
    print(g, x, global_text(), global_text() + "1" + "2")
    let xs = ["a"]
    let box = Box("f")
    let y = xs[0] + "b" + "c"
    let z = box.text + "g" + "h"
    let p = "p"
    let q = with_tail(p)
    print(xs[0], y, "|", box.text, z, "|", p, str_substring(q, 0, 2))
    print(made("x") + "z", made("x") + "w")
    let long = "a" + "b" + "c" + "d" + "e" + "f" + "g" + "h" + "i" + "j" + "k" + "l" + "m" + "n" + "o" + "p" + "q" + "r" + "s" + "t" + "u" + "v" + "w" + "x" + "y" + "z" + "a" + "b" + "c" + "d" + "e" + "f" + "g" + "h" + "i" + "j" + "k" + "l" + "m" + "n"
    print(long, len(long))
    let accented = "a" + "b" + "é"
    print(accented[2], len(accented), accented[1] + accented[2])
    let kept = array_new(10, "")
    let i = 0
    while i < 10:
        kept[i] = a + "-" + json_stringify_int(i)
        i = i + 1
    print("kept", str_substring(kept[0], 3, 4), str_substring(kept[9], 3, 4), len(kept))
    return 0
