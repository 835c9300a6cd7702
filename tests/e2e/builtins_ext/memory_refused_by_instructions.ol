# Memory refused to a list literal, a map literal or a struct fails that
# instruction as any failure does: the innermost try catches it, in a thread
# and in main, and the program goes on with the memory given back. Each kind
# keeps what it makes until the system refuses the next one.
# address space: 150 MiB
#> in a thread, a list literal: Out of memory
#> in a thread, a map literal: Out of memory
#> in a thread, a struct: Out of memory
#> joined 2
#> in main, a list literal: Out of memory
#> in main, a map literal: Out of memory
#> in main, a struct: Out of memory
#> more 5
#n! Native compile error: 38:16: in function 'lists': a list of lists cannot be compiled natively
# native exit: 1

include "std:string"

struct Wide:
    a: Int
    b: Int
    c: Int
    d: Int
    e: Int
    f: Int
    g: Int
    h: Int
    i: Int
    j: Int
    k: Int
    l: Int
    m: Int
    n: Int
    o: Int
    p: Int

fn lists(n: Int) -> Int:
    let kept = [[0]]
    let first = kept[0]
    for i in range(n):
        push(kept, first)
    for i in range(n):
        kept[i] = [i, i, i, i, i, i, i, i, i, i, i, i, i, i, i, i, i, i, i, i, i, i, i, i, i, i, i, i, i, i, i, i]
    return n

fn maps(n: Int) -> Int:
    let kept = [{0: 0}]
    let first = kept[0]
    for i in range(n):
        push(kept, first)
    for i in range(n):
        kept[i] = {i: i, i + 1: i, i + 2: i, i + 3: i, i + 4: i, i + 5: i, i + 6: i, i + 7: i}
    return n

fn characters(n: Int) -> Int:
    let kept = array_new(n, "")
    let wide = "éàçüöñåøæ"
    for i in range(n):
        kept[i] = wide[i % 9]
    return n

fn structs(n: Int) -> Int:
    let kept = [Wide(0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0)]
    let first = kept[0]
    for i in range(n):
        push(kept, first)
    for i in range(n):
        kept[i] = Wide(i, i, i, i, i, i, i, i, i, i, i, i, i, i, i, i)
    return n

fn refuse(kind: Int) -> String:
    try:
        if kind == 0:
            return "made " + int_to_str(lists(1000000))
        if kind == 1:
            return "made " + int_to_str(maps(1000000))
        return "made " + int_to_str(structs(1000000))
    catch e:
        return e

fn refusals(who: String) -> Int:
    let names = ["a list literal", "a map literal", "a struct"]
    for kind in range(3):
        print(who + ", " + names[kind] + ": " + refuse(kind))
    let after = {1: "one", 2: "two"}
    return len(after)

fn in_thread(n: Int) -> Int:
    return refusals("in a thread")

fn main() -> Int:
    let t = thread_spawn("in_thread", 0)
    print("joined", thread_join(t))
    let more = [1, 2, 3]
    print("more", refusals("in main") + len(more))
    return 0
