# A for over a list whose body stores into that list: the virtual machine
# and a native build read each element when the loop comes to it, so later
# iterations see the new values; the interpreter walks a copy of the list
# taken when the loop starts and sees the old ones. After the loop the list
# holds the new values on every engine.
#> 1
#> 20
#> 30
#> [10, 20, 30]
#> a
#> b!
#> c!
# differs: for-snapshot
#i> 1
#i> 2
#i> 3
#i> [10, 20, 30]
#i> a
#i> b
#i> c

fn mark_rest(words: List[String], from: Int):
    let i = from
    while i < len(words):
        words[i] = words[i] + "!"
        i = i + 1

fn main() -> Int:
    let xs = [1, 2, 3]
    for x in xs:
        if x == 1:
            xs[0] = 10
            xs[1] = 20
            xs[2] = 30
        print(x)
    print(xs)
    let words = ["a", "b", "c"]
    for w in words:
        if w == "a":
            mark_rest(words, 1)
        print(w)
    return 0
