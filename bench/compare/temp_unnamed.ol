# 100,000 texts kept, `len(str_substring(base + ..., ...))` of 100,000 unnamed temporaries of 100 KB.
include "std:string"

fn main() -> Int:
    let keep = array_new(100000, "")
    for i in range(100000):
        keep[i] = "k" + json_stringify_int(i)
    let base = repeat_str("abcdefghij", 10000)
    let total = 0
    for i in range(100000):
        total = total + len(str_substring(base + json_stringify_int(i % 10), i % 50, 60))
    print(len(keep), total)
    return 0
