# 100,000 texts kept, 100,000 temporaries of 100 KB each kept until the next
# in a struct inside a struct (`holder = Holder(Inner(d), i)`).
include "std:string"

struct Inner:
    text: String

struct Holder:
    inner: Inner
    n: Int

fn main() -> Int:
    let keep = array_new(100000, "")
    for i in range(100000):
        keep[i] = "k" + json_stringify_int(i)
    let base = repeat_str("abcdefghij", 10000)
    let total = 0
    let holder = Holder(Inner(""), 0)
    for i in range(100000):
        let d = base + json_stringify_int(i % 10)
        total = total + len(str_substring(d, i % 50, 60))
        holder = Holder(Inner(d), i)
    print(len(keep), total, len(holder.inner.text))
    return 0
