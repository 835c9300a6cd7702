# 100,000 texts kept, 100,000 temporaries of 100 KB each, a cut of 90 KB of
# each kept until the next (`last = str_substring(d, 1, 90000)`).
include "std:string"

fn main() -> Int:
    let keep = array_new(100000, "")
    for i in range(100000):
        keep[i] = "k" + json_stringify_int(i)
    let base = repeat_str("abcdefghij", 10000)
    let total = 0
    let last = ""
    for i in range(100000):
        let d = base + json_stringify_int(i % 10)
        last = str_substring(d, 1 + i % 5, 90000)
        total = total + len(last) % 7
    print(len(keep), total, len(last))
    return 0
