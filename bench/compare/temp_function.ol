# 100,000 texts kept, `f(d)` (`len(s) % 7`) of 100,000 temporaries of 100 KB.
include "std:string"

fn f(s: String) -> Int:
    return len(s) % 7

fn main() -> Int:
    let keep = array_new(100000, "")
    for i in range(100000):
        keep[i] = "k" + json_stringify_int(i)
    let base = repeat_str("abcdefghij", 10000)
    let total = 0
    for i in range(100000):
        let d = base + json_stringify_int(i % 10)
        total = total + f(d)
    print(len(keep), total)
    return 0
