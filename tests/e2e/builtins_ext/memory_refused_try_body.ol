# A try whose own body filled memory: when the catch begins, the body's
# block has ended, and what only its locals held (here declared in the body
# and in a block inside it) is given back, as when the same growth happens
# in a called function: the catch and what follows it have memory again,
# and the program goes on. Natively the collector still sees the body's
# locals in the function's frame until the function returns (docs/language.md
# says so beside `try`).
# address space: 150 MiB
# differs: native-try-body
#> caught Out of memory
#> after 100000
#> in a block: caught Out of memory
#> after 100000
#> in a function: caught Out of memory
#> after 100000

fn fill() -> Int:
    let kept = array_new(4000000, "")
    for i in range(len(kept)):
        kept[i] = "item number " + json_stringify_int(i)
    return len(kept)

fn again() -> Int:
    let after = array_new(100000, "")
    for i in range(len(after)):
        after[i] = "again " + json_stringify_int(i)
    return len(after)

fn main() -> Int:
    try:
        let kept = array_new(4000000, "")
        for i in range(len(kept)):
            kept[i] = "item number " + json_stringify_int(i)
        print("made", len(kept))
    catch e:
        print("caught", e)
    print("after", again())
    try:
        let small = 1
        if small == 1:
            let kept = array_new(4000000, "")
            for i in range(len(kept)):
                kept[i] = "item number " + json_stringify_int(i)
            print("made", len(kept))
    catch e:
        print("in a block: caught", e)
    print("after", again())
    try:
        print("made", fill())
    catch e:
        print("in a function: caught", e)
    print("after", again())
    return 0
