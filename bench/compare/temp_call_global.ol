# 100,000 texts kept, 100,000 temporaries of 100 KB each kept until the next
# in a global that a called function sets (`remember(d)`).
include "std:string"

let last = ""

fn remember(s: String):
    last = s

fn main() -> Int:
    let keep = array_new(100000, "")
    for i in range(100000):
        keep[i] = "k" + json_stringify_int(i)
    let base = repeat_str("abcdefghij", 10000)
    let total = 0
    for i in range(100000):
        let d = base + json_stringify_int(i % 10)
        total = total + len(str_substring(d, i % 50, 60))
        remember(d)
    print(len(keep), total, len(last))
    return 0
