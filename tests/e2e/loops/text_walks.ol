# `for ch in text` gives each character whole (multi-byte ones too), walks
# the text the loop started with, and keeps break, continue and try.

fn count_of(text: String, wanted: String) -> Int:
    let n = 0
    for ch in text:
        if ch == wanted:
            n = n + 1
    return n

fn main():
    let shown = ""
    for ch in "aé€𝄞z":
        shown = shown + "[" + ch + "]"
    print(shown)
    for ch in "":
        print("never")

    # The loop walks the text it started with.
    let s = "abc"
    let walked = ""
    for ch in s:
        s = s + ch
        walked = walked + ch
    print(walked, s)

    # A store into the variable lasts that round only.
    for ch in "xy":
        ch = ch + ch
        print(ch, len(ch))

    for ch in "a-b-c!d":
        if ch == "-":
            continue
        try:
            if ch == "!":
                throw "bang"
            print("char", ch)
        catch e:
            print("caught", e)
            break

    let rows = ""
    for a in "ab":
        for b in "ü1":
            rows = rows + a + b + " "
    print(rows)
    print(count_of("één twee", "e"), count_of("één twee", "é"))

#> [a][é][€][𝄞][z]
#> abc abcabc
#> xx 2
#> yy 2
#> char a
#> char b
#> char c
#> caught bang
#> aü a1 bü b1 
#> 2 2
