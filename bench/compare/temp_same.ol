# 100,000 texts kept, 100,000 temporaries of 100 KB each passed through a
# function that returns its parameter (`let e = same(d)`).
include "std:string"

fn same(s: String) -> String:
    return s

fn main() -> Int:
    let keep = array_new(100000, "")
    for i in range(100000):
        keep[i] = "k" + json_stringify_int(i)
    let base = repeat_str("abcdefghij", 10000)
    let total = 0
    for i in range(100000):
        let d = base + json_stringify_int(i % 10)
        let e = same(d)
        total = total + len(str_substring(e, i % 50, 60))
    print(len(keep), total)
    return 0
