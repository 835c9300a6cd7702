# 100,000 texts kept, 100,000 temporaries of 100 KB each kept until the next
# in a struct that a function builds (`holder = wrap(d, i)`).
include "std:string"

struct Holder:
    text: String
    n: Int

fn wrap(s: String, n: Int) -> Holder:
    return Holder(s, n)

fn main() -> Int:
    let keep = array_new(100000, "")
    for i in range(100000):
        keep[i] = "k" + json_stringify_int(i)
    let base = repeat_str("abcdefghij", 10000)
    let total = 0
    let holder = Holder("", 0)
    for i in range(100000):
        let d = base + json_stringify_int(i % 10)
        total = total + len(str_substring(d, i % 50, 60))
        holder = wrap(d, i)
    print(len(keep), total, len(holder.text), holder.n)
    return 0
