# 100,000 texts kept, 100,000 temporaries of 100 KB each kept for four
# rounds in a list slot (`ring[i % 4] = d`).
include "std:string"

fn main() -> Int:
    let keep = array_new(100000, "")
    for i in range(100000):
        keep[i] = "k" + json_stringify_int(i)
    let base = repeat_str("abcdefghij", 10000)
    let total = 0
    let ring = array_new(4, "")
    for i in range(100000):
        let d = base + json_stringify_int(i % 10)
        total = total + len(str_substring(d, i % 50, 60))
        ring[i % 4] = d
    print(len(keep), total, len(ring[3]))
    return 0
